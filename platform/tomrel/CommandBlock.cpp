#include "platform/tomrel/CommandBlock.h"

#include <cstring>
#include <string>

namespace {

template <class Command>
auto slotText(Command& command, size_t slot) -> decltype(&command.p0) {
    decltype(&command.p0) texts[kCommandSlots] = {&command.p0, &command.p1, &command.p2, &command.p3,
                                                  &command.p4, &command.p5, &command.p6};
    return texts[slot];
}

void encodeSlot(const std::wstring& text, char16_t* slot) {
    size_t at = 0;
    for (wchar_t c : text) {
        uint32_t code = static_cast<uint32_t>(c);
        if (code >= 0x10000) {
            if (at + 2 > kCommandSlotMaxChars) break;
            code -= 0x10000;
            slot[at++] = static_cast<char16_t>(0xD800 + (code >> 10));
            slot[at++] = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            if (at + 1 > kCommandSlotMaxChars) break;
            slot[at++] = static_cast<char16_t>(code);
        }
    }
}

std::wstring decodeSlot(const char16_t* slot) {
    std::wstring text;
    for (size_t at = 0; at < kCommandSlotMaxChars && slot[at] != 0; ++at) {
        uint32_t unit = slot[at];
        bool high = unit >= 0xD800 && unit < 0xDC00;
        bool low = unit >= 0xDC00 && unit < 0xE000;
        if (high && at + 1 < kCommandSlotMaxChars && slot[at + 1] >= 0xDC00 && slot[at + 1] < 0xE000) {
            text += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (slot[at + 1] - 0xDC00));
            ++at;
        } else if (high || low) {
            text += L'\xFFFD';
        } else {
            text += static_cast<wchar_t>(unit);
        }
    }
    return text;
}

}  // namespace

std::vector<char16_t> encodeCommandBlock(const NotifyCommand& command) {
    std::vector<char16_t> block(kCommandSlotUnits * kCommandSlots, u'\0');
    for (size_t slot = 0; slot < kCommandSlots; ++slot) {
        encodeSlot(*slotText(command, slot), block.data() + slot * kCommandSlotUnits);
    }
    return block;
}

bool decodeCommandBlock(int code, const void* block, size_t bytes, NotifyCommand& command) {
    if (block == nullptr || bytes < kCommandBlockBytes) return false;
    // The sender's buffer need not be aligned for char16_t; one slot at a time is copied.
    std::vector<char16_t> slot(kCommandSlotUnits);
    NotifyCommand decoded;
    decoded.code = code;
    for (size_t i = 0; i < kCommandSlots; ++i) {
        std::memcpy(slot.data(), static_cast<const char*>(block) + i * kCommandSlotUnits * sizeof(char16_t),
                    kCommandSlotUnits * sizeof(char16_t));
        *slotText(decoded, i) = decodeSlot(slot.data());
    }
    command = std::move(decoded);
    return true;
}
