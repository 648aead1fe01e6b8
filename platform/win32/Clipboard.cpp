#include "platform/win32/Clipboard.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/win32/LastError.h"
#include "platform/win32/Threads.h"

namespace {

struct GlobalState {
    std::mutex mutex;
    std::map<UINT_PTR, std::unique_ptr<std::vector<BYTE>>> blocks;
    UINT_PTR nextHandle = 0x30000;
    // The clipboard.
    bool open = false;
    HWND openOwner = nullptr;
    DWORD openThread = 0;
    bool busy = false;
    std::map<UINT, HGLOBAL> formats;
};

GlobalState& state() {
    static auto* s = new GlobalState();
    return *s;
}

std::vector<BYTE>* blockLocked(GlobalState& s, HGLOBAL memory) {
    auto found = s.blocks.find(reinterpret_cast<UINT_PTR>(memory));
    return found == s.blocks.end() ? nullptr : found->second.get();
}

bool heldByCallerLocked(const GlobalState& s) { return s.open && s.openThread == GetCurrentThreadId(); }

void freeLocked(GlobalState& s, HGLOBAL memory) { s.blocks.erase(reinterpret_cast<UINT_PTR>(memory)); }

}  // namespace

HGLOBAL GlobalAlloc(UINT, SIZE_T bytes) {
    GlobalState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Blocks are always zeroed; a zero-byte block still has an address.
    auto block = std::make_unique<std::vector<BYTE>>(bytes == 0 ? 1 : bytes, 0);
    UINT_PTR handle = s.nextHandle;
    s.nextHandle += 4;
    s.blocks.emplace(handle, std::move(block));
    return reinterpret_cast<HGLOBAL>(handle);
}

LPVOID GlobalLock(HGLOBAL memory) {
    GlobalState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::vector<BYTE>* block = blockLocked(s, memory);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return block->data();
}

BOOL GlobalUnlock(HGLOBAL memory) {
    GlobalState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    SetLastError(blockLocked(s, memory) ? NO_ERROR : ERROR_INVALID_HANDLE);
    return FALSE;  // as on Windows: the lock count reached zero
}

SIZE_T GlobalSize(HGLOBAL memory) {
    GlobalState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::vector<BYTE>* block = blockLocked(s, memory);
    return block ? block->size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
    GlobalState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!blockLocked(s, memory)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return memory;
    }
    for (const auto& [format, held] : s.formats) {
        // The clipboard's own blocks are not the caller's to free.
        if (held == memory) {
            SetLastError(ERROR_INVALID_HANDLE);
            return memory;
        }
    }
    freeLocked(s, memory);
    return nullptr;
}

BOOL OpenClipboard(HWND owner) {
    GlobalState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.busy || (s.open && !heldByCallerLocked(s))) return win32::failWith(ERROR_ACCESS_DENIED);
    s.open = true;
    s.openOwner = owner;
    s.openThread = GetCurrentThreadId();
    return TRUE;
}

BOOL CloseClipboard() {
    GlobalState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!heldByCallerLocked(s)) return win32::failWith(ERROR_ACCESS_DENIED);
    s.open = false;
    s.openOwner = nullptr;
    s.openThread = 0;
    return TRUE;
}

BOOL EmptyClipboard() {
    GlobalState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!heldByCallerLocked(s)) return win32::failWith(ERROR_ACCESS_DENIED);
    for (const auto& [format, memory] : s.formats) freeLocked(s, memory);
    s.formats.clear();
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE memory) {
    GlobalState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!heldByCallerLocked(s)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    if (!blockLocked(s, memory)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto old = s.formats.find(format);
    if (old != s.formats.end() && old->second != memory) freeLocked(s, old->second);
    s.formats[format] = memory;
    return memory;
}

HANDLE GetClipboardData(UINT format) {
    GlobalState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!heldByCallerLocked(s)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    auto found = s.formats.find(format);
    return found == s.formats.end() ? nullptr : found->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    GlobalState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.formats.count(format) ? TRUE : FALSE;
}

namespace win32 {

std::wstring clipboardText() {
    GlobalState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto found = s.formats.find(CF_UNICODETEXT);
    if (found == s.formats.end()) return std::wstring();
    std::vector<BYTE>* block = blockLocked(s, found->second);
    if (!block) return std::wstring();
    const auto* text = reinterpret_cast<const wchar_t*>(block->data());
    size_t chars = block->size() / sizeof(wchar_t), length = 0;
    while (length < chars && text[length]) ++length;
    return std::wstring(text, length);
}

void setClipboardBusy(bool busy) {
    GlobalState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.busy = busy;
}

}  // namespace win32
