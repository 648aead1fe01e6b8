// Fuzz target of the change-journal record parser: any bytes as one read answer. The
// parser must stay inside the bytes whatever the record lengths and name fields say.
#include <cstddef>
#include <cstdint>

#include "backup/engine/UsnRecordParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::list<VaultineTaskBaseNode> items;
    std::set<int64_t> created;
    const UsnRefusedAttributes refused = [](uint32_t attributes) {
        return (attributes & 0x400) != 0;
    };
    const UsnParseOutcome outcome = parseUsnRecords(data, size, refused, items, created);
    // Every created folder is one of the items.
    for (int64_t id : created) {
        bool found = false;
        for (const VaultineTaskBaseNode& item : items) found = found || item.local_id == id;
        if (!found) __builtin_trap();
    }
    return outcome.records < 0 ? 1 : 0;
}
