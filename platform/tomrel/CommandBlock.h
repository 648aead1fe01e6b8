#pragma once
// The WM_COPYDATA form of a NotifyCommand, shared by every sender and the main window.
//
// Format: dwData is the code; the block is exactly kCommandBlockBytes (0x70000) bytes of
// seven slots of kCommandSlotUnits UTF-16 code units in native byte order; slot i (p0..p6)
// begins at byte i * 0x10000 and holds a NUL-terminated string of at most
// kCommandSlotMaxChars units. The rest of a slot has no meaning. Stateless, thread-safe.
#include <cstddef>
#include <vector>

#include "platform/tomrel/TomrelRecords.h"

constexpr size_t kCommandSlotUnits = 0x8000;
constexpr size_t kCommandSlotMaxChars = kCommandSlotUnits - 1;
constexpr size_t kCommandSlots = 7;
constexpr size_t kCommandBlockBytes = kCommandSlots * kCommandSlotUnits * sizeof(char16_t);

// The block of the command's seven strings; a string longer than a slot is cut to
// kCommandSlotMaxChars units, never inside a surrogate pair.
std::vector<char16_t> encodeCommandBlock(const NotifyCommand& command);

// The command of a block: false (command untouched) for a null block or fewer than
// kCommandBlockBytes bytes. A slot without a NUL ends after kCommandSlotMaxChars units;
// an unpaired surrogate reads as U+FFFD.
bool decodeCommandBlock(int code, const void* block, size_t bytes, NotifyCommand& command);
