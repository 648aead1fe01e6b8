// The WM_COPYDATA block of a NotifyCommand: what one side writes the other reads back, and
// the block's bounds hold for any sender.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/tomrel/CommandBlock.h"

namespace {

NotifyCommand decoded(const std::vector<char16_t>& block, int code = 7) {
    NotifyCommand command;
    EXPECT_TRUE(decodeCommandBlock(code, block.data(), block.size() * sizeof(char16_t), command));
    return command;
}

}  // namespace

TEST(CommandBlockTest, EveryStringComesBackInItsSlot) {
    NotifyCommand sent(300, L"1", L"Zoë", L"report \u4e2d\u6587.docx", L"", L"emoji \U0001F600", L"viewer", L"42");
    std::vector<char16_t> block = encodeCommandBlock(sent);
    ASSERT_EQ(kCommandBlockBytes, block.size() * sizeof(char16_t));
    EXPECT_EQ(u'Z', block[1 * kCommandSlotUnits]);  // slot i begins at byte i * 0x10000
    NotifyCommand got = decoded(block, 300);
    EXPECT_EQ(300, got.code);
    EXPECT_EQ(sent.p0, got.p0);
    EXPECT_EQ(sent.p1, got.p1);
    EXPECT_EQ(sent.p2, got.p2);
    EXPECT_EQ(sent.p3, got.p3);
    EXPECT_EQ(sent.p4, got.p4);
    EXPECT_EQ(sent.p5, got.p5);
    EXPECT_EQ(sent.p6, got.p6);
}

TEST(CommandBlockTest, SlotsHoldAtMost32767UnitsAndNeverHalfAPair) {
    NotifyCommand sent;
    sent.p0 = std::wstring(40000, L'a');
    sent.p1 = std::wstring(kCommandSlotMaxChars - 1, L'b') + L"\U0001F600";  // the pair does not fit
    NotifyCommand got = decoded(encodeCommandBlock(sent));
    EXPECT_EQ(std::wstring(kCommandSlotMaxChars, L'a'), got.p0);
    EXPECT_EQ(std::wstring(kCommandSlotMaxChars - 1, L'b'), got.p1);
}

TEST(CommandBlockTest, ForeignBlocksAreReadWithinTheirBounds) {
    std::vector<char16_t> block(kCommandSlotUnits * kCommandSlots, u'x');  // no NUL anywhere
    block[2 * kCommandSlotUnits] = 0xD800;  // unpaired high surrogate
    block[2 * kCommandSlotUnits + 1] = u'y';
    block[2 * kCommandSlotUnits + 2] = 0;
    NotifyCommand got = decoded(block);
    EXPECT_EQ(std::wstring(kCommandSlotMaxChars, L'x'), got.p0);
    EXPECT_EQ(L"\xFFFDy", got.p2);
}

TEST(CommandBlockTest, ShortOrMissingBlocksAreRefusedAndChangeNothing) {
    std::vector<char16_t> block = encodeCommandBlock(NotifyCommand(1, L"a", L"", L"", L"", L"", L"", L""));
    NotifyCommand command(9, L"kept", L"", L"", L"", L"", L"", L"");
    EXPECT_FALSE(decodeCommandBlock(1, block.data(), kCommandBlockBytes - 2, command));
    EXPECT_FALSE(decodeCommandBlock(1, nullptr, kCommandBlockBytes, command));
    EXPECT_EQ(9, command.code);
    EXPECT_EQ(L"kept", command.p0);
    // An odd start address is read as well: senders need not align their buffers.
    std::vector<char> unaligned(kCommandBlockBytes + 1);
    std::memcpy(unaligned.data() + 1, block.data(), kCommandBlockBytes);
    EXPECT_TRUE(decodeCommandBlock(1, unaligned.data() + 1, kCommandBlockBytes, command));
    EXPECT_EQ(L"a", command.p0);
}
