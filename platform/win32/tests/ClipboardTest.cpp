/*
 * Checks the clipboard calls by copying texts and reading them back, then by breaking the rules
 * for opening and for block ownership. copyText and readText each open and close the clipboard
 * themselves, so tests call them while it is closed. Contents outlive a copy, and the first test
 * expects to start with no text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "platform/win32/Clipboard.h"
#include "platform/win32/LastError.h"

namespace {

// The way the share dialogs copy a text: open, empty, a movable block with the text and its
// zero, set as CF_UNICODETEXT, close.
bool copyText(const std::wstring& text) {
    if (!OpenClipboard(nullptr)) return false;
    if (!EmptyClipboard()) {
        CloseClipboard();
        return false;
    }
    // GlobalAlloc counts bytes, so L"second" needs (6 + 1) * sizeof(wchar_t) with its zero.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    auto* target = static_cast<wchar_t*>(GlobalLock(memory));
    std::memcpy(target, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    // A successful set hands the block to the clipboard; only a refused one is still ours to free.
    if (!set) GlobalFree(memory);
    CloseClipboard();
    return set;
}

std::wstring readText() {
    if (!OpenClipboard(nullptr)) return L"<closed>";
    std::wstring text;
    // The text is copied before closing, since the block belongs to the clipboard.
    if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) text = static_cast<const wchar_t*>(GlobalLock(memory));
    CloseClipboard();
    return text;
}

TEST(ClipboardTest, TextCopiedIsReadBack) {
    EXPECT_TRUE(readText().empty());
    ASSERT_TRUE(copyText(L"Link: https://cloud.example.com/s/abc     \u63D0\u53D6\u7801: 1234"));
    EXPECT_EQ(readText(), L"Link: https://cloud.example.com/s/abc     \u63D0\u53D6\u7801: 1234");
    EXPECT_EQ(win32::clipboardText(), readText());
    ASSERT_TRUE(copyText(L"second"));
    EXPECT_EQ(win32::clipboardText(), L"second");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

TEST(ClipboardTest, OneOwnerAtATimeAndOnlyWhileOpen) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 8);
    // The refused set leaves the block with the test, which sets it again below.
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, memory), nullptr);
    EXPECT_FALSE(EmptyClipboard());
    ASSERT_TRUE(OpenClipboard(nullptr));
    std::thread([] {
        EXPECT_FALSE(OpenClipboard(nullptr));
        // Read inside the thread because the last error is kept per thread.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }).join();
    ASSERT_NE(SetClipboardData(CF_UNICODETEXT, memory), nullptr);
    // The clipboard owns the block now.
    EXPECT_EQ(GlobalFree(memory), memory);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());

    win32::setClipboardBusy(true);
    EXPECT_FALSE(copyText(L"lost"));
    win32::setClipboardBusy(false);
    EXPECT_TRUE(win32::clipboardText().empty());
    HGLOBAL own = GlobalAlloc(GHND, 4);
    EXPECT_EQ(GlobalSize(own), 4u);
    // GlobalFree answers null on success and the handle itself on failure.
    EXPECT_EQ(GlobalFree(own), nullptr);
    EXPECT_EQ(GlobalLock(own), nullptr);
}

}  // namespace
