// Fuzz target of the command block decoder: any bytes, as they come and repeated over a
// whole block. A short block must be refused and leave the command alone; a whole one
// must decode to slots no longer than a slot allows, and encoding that command again
// must give the same command back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/tomrel/CommandBlock.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

bool sameStrings(const NotifyCommand& a, const NotifyCommand& b) {
    return a.p0 == b.p0 && a.p1 == b.p1 && a.p2 == b.p2 && a.p3 == b.p3 && a.p4 == b.p4 &&
           a.p5 == b.p5 && a.p6 == b.p6;
}

void checkWholeBlock(const std::vector<uint8_t>& block) {
    NotifyCommand command;
    if (!decodeCommandBlock(7, block.data(), block.size(), command)) fail("a whole block is refused");
    for (const std::wstring* slot : {&command.p0, &command.p1, &command.p2, &command.p3,
                                     &command.p4, &command.p5, &command.p6}) {
        if (slot->size() > kCommandSlotMaxChars) fail("a slot reads past its end");
    }
    const std::vector<char16_t> again = encodeCommandBlock(command);
    NotifyCommand back;
    if (!decodeCommandBlock(7, again.data(), again.size() * sizeof(char16_t), back))
        fail("an encoded block is refused");
    if (!sameStrings(command, back)) fail("a decoded command does not encode back to itself");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kCommandBlockBytes) {
        NotifyCommand untouched;
        untouched.p0 = L"kept";
        if (decodeCommandBlock(7, size == 0 ? nullptr : data, size, untouched) ||
            untouched.p0 != L"kept")
            fail("a short block is not refused");
    }
    std::vector<uint8_t> block(kCommandBlockBytes, 0);
    if (size > 0) {
        // Repeated, the bytes fill every slot, with or without a NUL in them.
        for (size_t at = 0; at < block.size(); at += size)
            std::memcpy(block.data() + at, data, std::min(size, block.size() - at));
    }
    checkWholeBlock(block);
    return 0;
}
