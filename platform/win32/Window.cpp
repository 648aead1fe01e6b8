/*
 * Simulates the window part of the Win32 API on records held in a table keyed by handle. Window
 * classes, z-order bounds, observers and the foreground, active, focus and capture marks sit in
 * one global state, which shares a mutex with the table. Calls that change a window mostly run
 * through runOnOwner, change the record under the mutex, release it and then send the messages
 * that Windows programs expect. That release matters: the mutex is not recursive, and window
 * procedures and observers call back into these functions.
 */
#include "platform/win32/Window.h"

#include <algorithm>
#include <cwctype>
#include <utility>

#include "platform/win32/Display.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Threads.h"
#include "platform/win32/WindowSystem.h"

namespace win32::detail {

// The table is allocated once and never freed, so code that still runs while the process exits can
// use it. Being ordered by handle, it also lists windows in the order they were created.
std::map<UINT_PTR, std::shared_ptr<WindowRecord>>& windowTable() {
    static auto* table = new std::map<UINT_PTR, std::shared_ptr<WindowRecord>>();
    return *table;
}

// The caller must hold stateMutex. The shared pointer keeps the record alive after the window has
// left the table, so holding one does not prove that the window still exists.
std::shared_ptr<WindowRecord> findWindowLocked(HWND hwnd) {
    auto& table = windowTable();
    auto found = table.find(reinterpret_cast<UINT_PTR>(hwnd));
    return found == table.end() ? nullptr : found->second;
}

}  // namespace win32::detail

using namespace win32::detail;

namespace {

// The desktop is no window of the table; a few calls know its handle.
const HWND kDesktop = reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x10010));
// Ids start above the desktop's handle 0x10010 and grow, so a new window does not receive that
// handle.
constexpr UINT_PTR kFirstWindowId = 0x20000;
const HMODULE kProgramModule = reinterpret_cast<HMODULE>(static_cast<UINT_PTR>(0x400000));
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

struct GlobalWindowState {
    // The key is the lower-case class name, as lowerCase makes it; the class itself keeps the
    // spelling it was registered with.
    std::map<std::wstring, std::shared_ptr<WindowClass>> classes;
    ATOM nextAtom = 0xC000;
    UINT_PTR nextId = kFirstWindowId;
    // The ends of the z-order: raising a window takes topZ plus one, lowering it takes bottomZ
    // minus one. The values are fractions so that applyZOrder can put a window between two others
    // without renumbering.
    double topZ = 0;
    double bottomZ = 0;
    HWND foreground = nullptr;
    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;
    std::map<int, win32::WindowObserver> observers;
    int nextObserver = 1;
};

GlobalWindowState& globals() {
    static auto* state = new GlobalWindowState();
    return *state;
}

// The foreground, active, focus and capture marks: read and swapped under the lock.
HWND windowMark(HWND GlobalWindowState::*mark) {
    std::lock_guard<std::mutex> lock(stateMutex());
    return globals().*mark;
}

HWND exchangeWindowMark(HWND GlobalWindowState::*mark, HWND hwnd) {
    std::lock_guard<std::mutex> lock(stateMutex());
    return std::exchange(globals().*mark, hwnd);
}

// A mark takes a live window, or null to clear it.
bool isWindowOrNull(HWND hwnd) {
    if (!hwnd || IsWindow(hwnd)) return true;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
}

// Null becomes an empty string. Class names are compared in this form, which makes them
// independent of case.
std::wstring lowerCase(LPCWSTR text) {
    std::wstring result(text ? text : L"");
    for (auto& ch : result) ch = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(ch)));
    return result;
}

LONG width(const RECT& rc) { return rc.right - rc.left; }
LONG height(const RECT& rc) { return rc.bottom - rc.top; }

// Takes the mutex itself, so it must not be called by code that already holds it; findOrFail and
// findWindowLocked are the ones for that case.
std::shared_ptr<WindowRecord> lockedFind(HWND hwnd) {
    std::lock_guard<std::mutex> lock(stateMutex());
    return findWindowLocked(hwnd);
}

// Expects the mutex to be held by the caller, and sets the last error when the handle is unknown.
std::shared_ptr<WindowRecord> findOrFail(HWND hwnd) {
    auto record = findWindowLocked(hwnd);
    if (!record) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return record;
}

// Screen position of the window's client origin (its top-left corner: no frames here).
POINT screenOriginLocked(const WindowRecord& record) {
    POINT origin{record.rect.left, record.rect.top};
    HWND parent = record.parent;
    for (int depth = 0; parent && depth < 256; ++depth) {
        auto up = findWindowLocked(parent);
        if (!up) break;
        origin.x += up->rect.left;
        origin.y += up->rect.top;
        parent = up->parent;
    }
    return origin;
}

RECT screenRectLocked(const WindowRecord& record) {
    POINT origin = screenOriginLocked(record);
    return RECT{origin.x, origin.y, origin.x + width(record.rect), origin.y + height(record.rect)};
}

// Returns copies so that the caller can drop the mutex before calling them. An observer may then
// create windows or remove observers; one that is removed meanwhile can still get the call under
// way.
std::vector<win32::WindowObserver> observersLocked() {
    std::vector<win32::WindowObserver> result;
    for (auto& [id, observer] : globals().observers) result.push_back(observer);
    return result;
}

void notifyCreated(HWND hwnd) {
    std::vector<win32::WindowObserver> observers;
    {
        std::lock_guard<std::mutex> lock(stateMutex());
        observers = observersLocked();
    }
    for (auto& observer : observers) {
        if (observer.onCreated) observer.onCreated(hwnd);
    }
}

void notifyDestroyed(HWND hwnd) {
    std::vector<win32::WindowObserver> observers;
    {
        std::lock_guard<std::mutex> lock(stateMutex());
        observers = observersLocked();
    }
    for (auto& observer : observers) {
        if (observer.onDestroyed) observer.onDestroyed(hwnd);
    }
}

LRESULT send(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(hwnd, msg, wParam, lParam);
}

// Tells the window its client origin (WM_MOVE) and size (WM_SIZE).
void sendMoved(HWND hwnd, const RECT& rc) { send(hwnd, WM_MOVE, 0, MAKELPARAM(rc.left, rc.top)); }
// Packs the size into 16-bit halves, width low and height high, as receivers of WM_SIZE unpack it.
void sendSized(HWND hwnd, const RECT& rc, WPARAM kind) {
    send(hwnd, WM_SIZE, kind, MAKELPARAM(width(rc), height(rc)));
}

// Minimised wins when both state bits are set.
WPARAM sizeKind(DWORD style) {
    if (style & WS_MINIMIZE) return SIZE_MINIMIZED;
    if (style & WS_MAXIMIZE) return SIZE_MAXIMIZED;
    return SIZE_RESTORED;
}

// CW_USEDEFAULT in x decides y too, and in w decides h too, whatever was passed for them. A
// top-level window then starts at the corner of the work area with 640 by 480; a child gets 0.
// Negative sizes are raised to 0, so right is never left of left.
RECT placeNewWindow(DWORD style, int x, int y, int w, int h) {
    RECT work = win32::workArea();
    bool child = (style & WS_CHILD) != 0;
    if (x == CW_USEDEFAULT) {
        x = child ? 0 : work.left;
        y = child ? 0 : work.top;
    }
    if (w == CW_USEDEFAULT) {
        w = child ? 0 : kDefaultWidth;
        h = child ? 0 : kDefaultHeight;
    }
    return RECT{x, y, x + std::max(w, 0), y + std::max(h, 0)};
}

HWND createRecord(const std::shared_ptr<WindowClass>& windowClass, DWORD exStyle, LPCWSTR name,
                  DWORD style, const RECT& rect, HWND parent, HINSTANCE instance, HMENU menu) {
    std::lock_guard<std::mutex> lock(stateMutex());
    auto& state = globals();
    auto record = std::make_shared<WindowRecord>();
    record->hwnd = reinterpret_cast<HWND>(state.nextId);
    state.nextId += 2;
    // The window belongs to the thread that creates it.
    record->thread = currentQueueLocked().thread;
    record->windowClass = windowClass;
    record->proc = windowClass->proc;
    record->text = name ? name : L"";
    record->style = style;
    record->exStyle = exStyle;
    // The same two arguments mean different things by style: a child gets a parent and takes menu
    // as its id, while other windows get an owner and the menu value is not stored.
    if (style & WS_CHILD) {
        record->parent = parent;
        record->idSlot = reinterpret_cast<LONG_PTR>(menu);
    } else {
        record->owner = parent;
    }
    record->rect = rect;
    record->normalRect = rect;
    record->instance = instance;
    // A new window starts on top of the z-order, since topZ is raised first.
    record->z = ++state.topZ;
    // removeRecord takes this count back; UnregisterClassW refuses a class while it is above zero.
    windowClass->windows++;
    windowTable().emplace(reinterpret_cast<UINT_PTR>(record->hwnd), record);
    return record->hwnd;
}

// Removes the record and everything queued for it; the procedure is answered to the caller
// so that it can still get WM_NCDESTROY.
WNDPROC removeRecord(HWND hwnd) {
    std::lock_guard<std::mutex> lock(stateMutex());
    auto record = findWindowLocked(hwnd);
    // Null tells the caller that the window is already gone, so WM_NCDESTROY is not delivered a
    // second time.
    if (!record) return nullptr;
    dropWindowMessagesLocked(hwnd);
    auto& state = globals();
    // A mark left on a removed window would make GetFocus or GetCapture return a dead handle.
    for (HWND* slot : {&state.foreground, &state.active, &state.focus, &state.capture}) {
        if (*slot == hwnd) *slot = nullptr;
    }
    if (record->windowClass) record->windowClass->windows--;
    windowTable().erase(reinterpret_cast<UINT_PTR>(hwnd));
    return record->proc;
}

// Collects handles rather than acting on the windows, since destroying them changes the table that
// is being walked here.
std::vector<HWND> relatedLocked(HWND hwnd, bool owned) {
    std::vector<HWND> result;
    for (auto& [id, record] : windowTable()) {
        if ((owned ? record->owner : record->parent) == hwnd) result.push_back(record->hwnd);
    }
    return result;
}

// Tears a window down in a fixed order: owned windows first, then observers and WM_DESTROY, then
// children, then the record, and WM_NCDESTROY last. The handle is therefore still valid in
// WM_DESTROY, where the children also still exist, and no longer in WM_NCDESTROY.
BOOL destroyOnOwnerThread(HWND hwnd) {
    {
        std::lock_guard<std::mutex> lock(stateMutex());
        auto record = findOrFail(hwnd);
        if (!record) return FALSE;
        // A handler that calls DestroyWindow again for the same window ends here with TRUE instead
        // of starting the teardown over.
        if (record->destroying) return TRUE;
        record->destroying = true;
    }
    std::vector<HWND> owned;
    {
        std::lock_guard<std::mutex> lock(stateMutex());
        owned = relatedLocked(hwnd, true);
    }
    for (HWND window : owned) DestroyWindow(window);
    notifyDestroyed(hwnd);
    send(hwnd, WM_DESTROY);
    std::vector<HWND> children;
    {
        std::lock_guard<std::mutex> lock(stateMutex());
        children = relatedLocked(hwnd, false);
    }
    for (HWND window : children) DestroyWindow(window);
    WNDPROC proc = removeRecord(hwnd);
    // The procedure is called directly because the record has left the table and the handle can no
    // longer be looked up for sending. State kept per window elsewhere, such as that of the
    // tooltips, is dropped on this message.
    if (proc) proc(hwnd, WM_NCDESTROY, 0, 0);
    return TRUE;
}

// Applies a new rectangle (in the window's own coordinates) and tells the window.
void applyRect(HWND hwnd, RECT rect, UINT flags, HWND insertAfter) {
    // The window may change position and size in this structure while it handles
    // WM_WINDOWPOSCHANGING; the values are read back from it below.
    WINDOWPOS pos{hwnd, insertAfter, rect.left, rect.top, width(rect), height(rect), flags};
    send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    RECT old{};
    DWORD style = 0;
    {
        std::lock_guard<std::mutex> lock(stateMutex());
        auto record = findWindowLocked(hwnd);
        // The handler of the message just sent may have destroyed the window, so the record is
        // looked up after it and not before.
        if (!record) return;
        old = record->rect;
        RECT next = old;
        if (!(flags & SWP_NOMOVE)) {
            next.left = pos.x;
            next.top = pos.y;
        }
        // The size comes from the old rectangle under SWP_NOSIZE. With cx 200 and a left edge of
        // 50 the new right edge is 250; a negative cx counts as 0.
        LONG w = (flags & SWP_NOSIZE) ? width(old) : std::max(pos.cx, 0);
        LONG h = (flags & SWP_NOSIZE) ? height(old) : std::max(pos.cy, 0);
        next.right = next.left + w;
        next.bottom = next.top + h;
        record->rect = next;
        // normalRect follows just while the window is neither minimised nor maximised, so that
        // restoring it finds the last normal place.
        if (!(record->style & (WS_MINIMIZE | WS_MAXIMIZE))) record->normalRect = next;
        rect = next;
        style = record->style;
    }
    send(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    // WM_MOVE and WM_SIZE are sent for real changes alone, measured against the rectangle before
    // the call.
    if (rect.left != old.left || rect.top != old.top) sendMoved(hwnd, rect);
    if (width(rect) != width(old) || height(rect) != height(old)) sendSized(hwnd, rect, sizeKind(style));
}

void applyZOrder(HWND hwnd, HWND insertAfter) {
    std::lock_guard<std::mutex> lock(stateMutex());
    auto record = findWindowLocked(hwnd);
    if (!record) return;
    auto& state = globals();
    // The special values are tested before insertAfter is looked up as a window, since they are
    // marks and not handles of the table.
    if (insertAfter == HWND_TOPMOST) {
        record->exStyle |= WS_EX_TOPMOST;
        record->z = ++state.topZ;
    } else if (insertAfter == HWND_NOTOPMOST) {
        record->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
        record->z = ++state.topZ;
    } else if (insertAfter == HWND_BOTTOM) {
        record->z = --state.bottomZ;
    } else if (insertAfter == HWND_TOP) {
        record->z = ++state.topZ;
    } else if (auto above = findWindowLocked(insertAfter)) {
        // Just below the given window: halfway to the next lower one.
        double below = state.bottomZ - 1;
        // Finds the nearest z below the given window, leaving out the window being moved. With
        // windows at 3 and 2, going below 3 gives 2.5. If nothing lies lower, the start value
        // bottomZ - 1 serves as the neighbour: below a window at 1 with bottomZ 0, the result is
        // 0.
        for (auto& [id, other] : windowTable()) {
            if (other->z < above->z && other->z > below && other != record) below = other->z;
        }
        record->z = (above->z + below) / 2;
    }
}

// Changes the visibility bit; WM_SHOWWINDOW when it changed.
void setVisible(HWND hwnd, bool visible) {
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(stateMutex());
        auto record = findWindowLocked(hwnd);
        if (!record) return;
        bool was = (record->style & WS_VISIBLE) != 0;
        // The message is sent just on a change, so showing a visible window again stays silent.
        changed = was != visible;
        if (visible) {
            record->style |= WS_VISIBLE;
        } else {
            record->style &= ~static_cast<DWORD>(WS_VISIBLE);
        }
    }
    if (changed) send(hwnd, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
}

// Minimise, maximise or restore: the state bits, the rectangle and WM_SIZE / WM_MOVE.
void setPlacement(HWND hwnd, DWORD stateBits) {
    RECT old{}, next{};
    {
        std::lock_guard<std::mutex> lock(stateMutex());
        auto record = findWindowLocked(hwnd);
        if (!record) return;
        DWORD current = record->style & (WS_MINIMIZE | WS_MAXIMIZE);
        if (current == stateBits) return;
        // Saved just when leaving the normal state: going from maximised to minimised must not
        // replace the normal rectangle with the work area, or restoring would bring back the wrong
        // size.
        if (current == 0) record->normalRect = record->rect;
        old = record->rect;
        record->style = (record->style & ~static_cast<DWORD>(WS_MINIMIZE | WS_MAXIMIZE)) | stateBits;
        if (stateBits == WS_MAXIMIZE) {
            record->rect = win32::workArea();
        } else if (stateBits == 0) {
            record->rect = record->normalRect;
        }
        next = record->rect;
    }
    if (next.left != old.left || next.top != old.top) sendMoved(hwnd, next);
    sendSized(hwnd, next, sizeKind(stateBits));
}

// Sets both marks and sends nothing; the keyboard focus stays where it was.
void activate(HWND hwnd) {
    std::lock_guard<std::mutex> lock(stateMutex());
    auto& state = globals();
    state.active = hwnd;
    state.foreground = hwnd;
}

BOOL showOnOwnerThread(HWND hwnd, int command) {
    auto record = lockedFind(hwnd);
    if (!record) return FALSE;
    // Read before the command is carried out, because the result tells whether the window was
    // visible earlier, not whether the call worked.
    BOOL wasVisible = (record->style & WS_VISIBLE) ? TRUE : FALSE;
    switch (command) {
    case SW_HIDE:
        setVisible(hwnd, false);
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        setVisible(hwnd, true);
        // Restoring clears both state bits, so a window that was maximised before it was minimised
        // comes back at its normal rectangle.
        setPlacement(hwnd, 0);
        activate(hwnd);
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        setVisible(hwnd, true);
        setPlacement(hwnd, WS_MINIMIZE);
        break;
    case SW_SHOWMAXIMIZED:
        setVisible(hwnd, true);
        setPlacement(hwnd, WS_MAXIMIZE);
        activate(hwnd);
        break;
    case SW_SHOW:
        setVisible(hwnd, true);
        activate(hwnd);
        break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        setVisible(hwnd, true);
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        break;
    }
    return wasVisible;
}

bool copyText(const std::wstring& text, LPWSTR buffer, int maxCount, int& copied) {
    copied = 0;
    if (!buffer || maxCount <= 0) return false;
    // Leaves room for the terminator: with maxCount 4, the text abcdef is cut to abc. A null
    // buffer or a count of 0 or less writes nothing and reports 0 copied.
    copied = std::min<int>(static_cast<int>(text.size()), maxCount - 1);
    std::copy(text.begin(), text.begin() + copied, buffer);
    buffer[copied] = L'\0';
    return true;
}

ATOM registerClass(const WindowClass& windowClass) {
    if (windowClass.name.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard<std::mutex> lock(stateMutex());
    auto& state = globals();
    std::wstring key = lowerCase(windowClass.name.c_str());
    // The test and the insertion happen under one lock, so two threads registering the same name
    // cannot both succeed.
    if (state.classes.count(key)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    // The class is shared with the records of its windows, which hold their own references to it.
    auto stored = std::make_shared<WindowClass>(windowClass);
    stored->atom = state.nextAtom++;
    state.classes.emplace(key, stored);
    return stored->atom;
}

std::shared_ptr<WindowClass> findClass(LPCWSTR name) {
    std::lock_guard<std::mutex> lock(stateMutex());
    auto& classes = globals().classes;
    auto found = classes.find(lowerCase(name));
    return found == classes.end() ? nullptr : found->second;
}

// A window counts as visible just when it and its parents up to the top all carry WS_VISIBLE; a
// parent that is missing from the table makes it hidden. A null handle gives true, so callers must
// rule that out first.
bool isVisibleLocked(HWND hwnd) {
    for (int depth = 0; hwnd && depth < 256; ++depth) {
        auto record = findWindowLocked(hwnd);
        if (!record || !(record->style & WS_VISIBLE)) return false;
        hwnd = record->parent;
    }
    return true;
}

// Top-level windows from the top of the z-order down (topmost ones first).
std::vector<std::shared_ptr<WindowRecord>> topLevelByZLocked() {
    std::vector<std::shared_ptr<WindowRecord>> result;
    for (auto& [id, record] : windowTable()) {
        if (!record->parent) result.push_back(record);
    }
    std::sort(result.begin(), result.end(), [](const auto& a, const auto& b) {
        bool aTop = (a->exStyle & WS_EX_TOPMOST) != 0;
        bool bTop = (b->exStyle & WS_EX_TOPMOST) != 0;
        // Topmost windows form a group above the rest whatever their z: a topmost window at 1
        // comes before a normal one at 9.
        if (aTop != bTop) return aTop;
        return a->z > b->z;
    });
    return result;
}

std::vector<std::shared_ptr<WindowRecord>> siblingsByZLocked(HWND parent) {
    std::vector<std::shared_ptr<WindowRecord>> result;
    // Without a parent the siblings are the top-level windows, with their topmost rule; children
    // are sorted by z alone.
    if (!parent) return topLevelByZLocked();
    for (auto& [id, record] : windowTable()) {
        if (record->parent == parent) result.push_back(record);
    }
    std::sort(result.begin(), result.end(), [](const auto& a, const auto& b) { return a->z > b->z; });
    return result;
}

}  // namespace

// Any name, and null, yields the same module handle, since the program is treated as one module.
HMODULE GetModuleHandleW(LPCWSTR) { return kProgramModule; }

ATOM RegisterClassW(const WNDCLASSW* wc) {
    if (!wc || !wc->lpszClassName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WindowClass windowClass;
    windowClass.name = wc->lpszClassName;
    windowClass.style = wc->style;
    windowClass.proc = wc->lpfnWndProc;
    windowClass.instance = wc->hInstance;
    windowClass.icon = wc->hIcon;
    windowClass.cursor = wc->hCursor;
    windowClass.background = wc->hbrBackground;
    return registerClass(windowClass);
}

ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
    if (!wc || !wc->lpszClassName || wc->cbSize != sizeof(WNDCLASSEXW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The extended form is reduced to the plain one and takes the same path; the small icon is not
    // kept, and GetClassInfoExW reports it as null.
    WNDCLASSW plain{wc->style, wc->lpfnWndProc, wc->cbClsExtra, wc->cbWndExtra, wc->hInstance,
                    wc->hIcon, wc->hCursor, wc->hbrBackground, wc->lpszMenuName, wc->lpszClassName};
    return RegisterClassW(&plain);
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
    std::lock_guard<std::mutex> lock(stateMutex());
    auto& classes = globals().classes;
    auto found = classes.find(lowerCase(className));
    if (found == classes.end()) return win32::failWith(ERROR_CLASS_DOES_NOT_EXIST);
    // Counted under the same lock that createRecord and removeRecord use, so the class has no
    // window in the table when it goes.
    if (found->second->windows > 0) return win32::failWith(ERROR_CLASS_HAS_WINDOWS);
    classes.erase(found);
    return TRUE;
}

BOOL GetClassInfoExW(HINSTANCE, LPCWSTR className, WNDCLASSEXW* wc) {
    auto windowClass = findClass(className);
    if (!windowClass) return win32::failWith(ERROR_CLASS_DOES_NOT_EXIST);
    if (wc) {
        *wc = WNDCLASSEXW{sizeof(WNDCLASSEXW), windowClass->style, windowClass->proc, 0, 0,
                          windowClass->instance, windowClass->icon, windowClass->cursor,
                          windowClass->background, nullptr, className, nullptr};
    }
    return TRUE;
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int maxCount) {
    std::wstring name = win32::windowClassName(hwnd);
    // An empty name can mean just an unknown window, because registerClass refuses classes without
    // a name.
    if (name.empty()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    int copied = 0;
    copyText(name, buffer, maxCount, copied);
    return copied;
}

// Checks the arguments, makes the record and then runs the creation messages: WM_NCCREATE,
// WM_CREATE, the observers, WM_SIZE and WM_MOVE, and showing last. Observers thus hear of a window
// after its own set-up has succeeded. The procedure can look the window up from the first message
// on, since the record is already in the table.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int w, int h, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    auto windowClass = findClass(className);
    if (!windowClass) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    if (parent && !IsWindow(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if ((style & WS_CHILD) && !parent) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    RECT rect = placeNewWindow(style, x, y, w, h);
    DWORD visibleBits = style & WS_VISIBLE;
    // WS_VISIBLE is held back so that the window is hidden while it sets itself up; setVisible
    // then sees a change and sends WM_SHOWWINDOW.
    HWND hwnd = createRecord(windowClass, exStyle, windowName, style & ~static_cast<DWORD>(WS_VISIBLE),
                             rect, parent, instance, menu);
    std::wstring name = windowName ? windowName : L"";
    std::wstring classText = className ? className : L"";
    // The members run height, width, top, left, in the reverse of the usual order. The structure
    // and its strings are local to this call, so a window that needs them later must copy them.
    CREATESTRUCTW create{param, instance, menu, parent, height(rect), width(rect), rect.top, rect.left,
                         static_cast<LONG>(style), name.c_str(), classText.c_str(), exStyle};
    // The record goes first and WM_NCDESTROY follows directly, as in a normal teardown, but
    // without WM_DESTROY. The last error is set at the end because the procedure may change it.
    auto fail = [&] {
        WNDPROC proc = removeRecord(hwnd);
        if (proc) proc(hwnd, WM_NCDESTROY, 0, 0);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    };
    if (!send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) return fail();
    // Just -1 refuses the creation here, while WM_NCCREATE refuses with 0.
    if (send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) return fail();
    if (!IsWindow(hwnd)) return nullptr;  // destroyed itself while being created
    notifyCreated(hwnd);
    sendSized(hwnd, rect, SIZE_RESTORED);
    sendMoved(hwnd, rect);
    if (visibleBits) {
        setVisible(hwnd, true);
        if (!(style & WS_CHILD) && !(exStyle & WS_EX_NOACTIVATE)) activate(hwnd);
    }
    if (style & WS_MAXIMIZE) setPlacement(hwnd, WS_MAXIMIZE);
    // The messages since the last check may have destroyed the window, and a dead handle must not
    // be returned.
    return IsWindow(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
    if (!IsWindow(hwnd)) return win32::failWith(ERROR_INVALID_WINDOW_HANDLE);
    return static_cast<BOOL>(win32::detail::runOnOwner(hwnd, [hwnd] { return destroyOnOwnerThread(hwnd); }));
}

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCCREATE:
        // The default answer must not be 0, or CreateWindowExW would drop the window of a program
        // that passes this message on.
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_SYSKEYDOWN:
        // Closing goes step by step through WM_SYSCOMMAND, WM_CLOSE and DestroyWindow. Each
        // message is sent to the window's own procedure, so a program can step in at either one,
        // for example to ask before closing.
        if (wParam == 0x73) send(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);  // Alt+F4
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits are not part of the command: 0xF063 is compared as 0xF060.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            send(hwnd, WM_CLOSE);
            break;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_MAXIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            break;
        default:
            break;  // moving and sizing by the mouse do nothing without a screen
        }
        return 0;
    case WM_SETTEXT: {
        std::lock_guard<std::mutex> lock(stateMutex());
        auto record = findWindowLocked(hwnd);
        if (!record) return FALSE;
        record->text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        return TRUE;
    }
    case WM_GETTEXT: {
        int copied = 0;
        // wParam is the buffer size including the terminator; the result counts the characters
        // without it.
        copyText(win32::windowText(hwnd), reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam), copied);
        return copied;
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(win32::windowText(hwnd).size());
    default:
        return 0;
    }
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Subclassing code passes the earlier procedure here; null falls back to the default one.
    return proc ? proc(hwnd, msg, wParam, lParam) : DefWindowProcW(hwnd, msg, wParam, lParam);
}

BOOL IsWindow(HWND hwnd) {
    // The desktop is accepted although it has no record, so a true result does not mean that a
    // lookup in the table will succeed.
    if (hwnd == kDesktop) return TRUE;
    return lockedFind(hwnd) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    std::lock_guard<std::mutex> lock(stateMutex());
    // The null test is needed because isVisibleLocked answers true for a null handle.
    return hwnd && isVisibleLocked(hwnd) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    auto record = lockedFind(hwnd);
    return record && !(record->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
    auto record = lockedFind(hwnd);
    return record && (record->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
    auto record = lockedFind(hwnd);
    return record && (record->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    std::lock_guard<std::mutex> lock(stateMutex());
    auto record = findWindowLocked(hwnd);
    for (int depth = 0; record && depth < 256; ++depth) {
        // Looks through the whole chain of parents, so a grandchild counts as well; a window is
        // not its own child.
        if (record->parent == parent && parent) return TRUE;
        record = findWindowLocked(record->parent);
    }
    return FALSE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
    auto record = lockedFind(hwnd);
    if (!record) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (processId) *processId = GetCurrentProcessId();
    return record->thread;
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
    std::lock_guard<std::mutex> lock(stateMutex());
    auto record = findOrFail(hwnd);
    if (!record) return 0;
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(record->proc);
    case GWL_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(record->instance);
    case GWL_HWNDPARENT:
        // One slot stands for both relations: the parent if there is one, else the owner.
        return reinterpret_cast<LONG_PTR>(record->parent ? record->parent : record->owner);
    case GWL_STYLE:
        // The cast to LONG first keeps the sign of the 32-bit value: a style with the top bit set
        // comes back negative, as GetWindowLongW also reports it.
        return static_cast<LONG_PTR>(static_cast<LONG>(record->style));
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(static_cast<LONG>(record->exStyle));
    case GWL_USERDATA:
        return record->userData;
    case GWL_ID:
        return record->idSlot;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    std::lock_guard<std::mutex> lock(stateMutex());
    auto record = findOrFail(hwnd);
    if (!record) return 0;
    LONG_PTR old = 0;
    switch (index) {
    case GWL_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(record->proc);
        // Changes the procedure of this window alone; the class and its other windows keep theirs.
        record->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWL_HINSTANCE:
        old = reinterpret_cast<LONG_PTR>(record->instance);
        record->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    case GWL_HWNDPARENT:
        old = reinterpret_cast<LONG_PTR>(record->owner);
        if (!record->parent) record->owner = reinterpret_cast<HWND>(value);
        break;
    case GWL_STYLE:
        old = static_cast<LONG>(record->style);
        // Just the stored bits change: no message goes out and the rectangle stays, unlike with
        // ShowWindow or SetWindowPos.
        record->style = static_cast<DWORD>(value);
        break;
    case GWL_EXSTYLE:
        old = static_cast<LONG>(record->exStyle);
        record->exStyle = static_cast<DWORD>(value);
        break;
    case GWL_USERDATA:
        old = record->userData;
        record->userData = value;
        break;
    case GWL_ID:
        old = record->idSlot;
        record->idSlot = value;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // An old value of 0 is also what failure returns, so the cleared last error lets the caller
    // tell the two apart.
    SetLastError(ERROR_SUCCESS);
    return old;
}

LONG GetWindowLongW(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtrW(hwnd, index)); }

LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
    return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, value));
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    if (!IsWindow(hwnd)) return win32::failWith(ERROR_INVALID_WINDOW_HANDLE);
    // Goes through the window's procedure, which may handle or refuse the text; the record changes
    // when DefWindowProcW receives the message. Null is sent as an empty string.
    return static_cast<BOOL>(send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L"")));
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        // The buffer is terminated on failure too, so a caller that ignores the result does not
        // read leftover characters.
        if (buffer && maxCount > 0) buffer[0] = L'\0';
        return 0;
    }
    int copied = 0;
    copyText(win32::windowText(hwnd), buffer, maxCount, copied);
    return copied;
}

int GetWindowTextLengthW(HWND hwnd) { return static_cast<int>(win32::windowText(hwnd).size()); }

BOOL ShowWindow(HWND hwnd, int command) {
    if (!IsWindow(hwnd)) return win32::failWith(ERROR_INVALID_WINDOW_HANDLE);
    return static_cast<BOOL>(win32::detail::runOnOwner(hwnd, [=] { return showOnOwnerThread(hwnd, command); }));
}

BOOL UpdateWindow(HWND hwnd) { return IsWindow(hwnd); }

// Nothing is painted, so the call just checks the handle; null is accepted.
BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL) { return hwnd == nullptr || IsWindow(hwnd); }

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    if (!IsWindow(hwnd)) return win32::failWith(ERROR_INVALID_WINDOW_HANDLE);
    return static_cast<BOOL>(win32::detail::runOnOwner(hwnd, [=]() -> LRESULT {
        bool wasDisabled = false;
        bool changed = false;
        {
            std::lock_guard<std::mutex> lock(stateMutex());
            auto record = findWindowLocked(hwnd);
            if (!record) return FALSE;
            wasDisabled = (record->style & WS_DISABLED) != 0;
            // True when the state flips: a disabled window being enabled, or an enabled one being
            // disabled.
            changed = wasDisabled == static_cast<bool>(enable);
            if (enable) {
                record->style &= ~static_cast<DWORD>(WS_DISABLED);
            } else {
                record->style |= WS_DISABLED;
            }
        }
        if (changed) send(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
        // The result is the earlier state, so enabling a disabled window gives TRUE and doing it
        // again gives FALSE.
        return wasDisabled ? TRUE : FALSE;
    }));
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    if (!rect) return win32::failWith(ERROR_INVALID_PARAMETER);
    if (hwnd == kDesktop) {
        SIZE screen = win32::screenSize();
        *rect = RECT{0, 0, screen.cx, screen.cy};
        return TRUE;
    }
    std::lock_guard<std::mutex> lock(stateMutex());
    auto record = findOrFail(hwnd);
    if (!record) return FALSE;
    *rect = screenRectLocked(*record);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    RECT screen{};
    // GetWindowRect also rejects a null rect, so it can be written below. Windows have no frame
    // here, and the client area is the whole window moved to (0, 0).
    if (!GetWindowRect(hwnd, &screen)) return FALSE;
    *rect = RECT{0, 0, width(screen), height(screen)};
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int w, int h, BOOL) {
    // SWP_NOZORDER makes the null insertAfter meaningless; without that flag it would raise the
    // window.
    return SetWindowPos(hwnd, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    // IsWindow accepts the desktop, so it has to be refused separately.
    if (!IsWindow(hwnd) || hwnd == kDesktop) return win32::failWith(ERROR_INVALID_WINDOW_HANDLE);
    return static_cast<BOOL>(win32::detail::runOnOwner(hwnd, [=]() -> LRESULT {
        // Order, rectangle and visibility are applied in turn, so a window being shown has its new
        // place by the time WM_SHOWWINDOW arrives.
        if (!(flags & SWP_NOZORDER)) applyZOrder(hwnd, insertAfter);
        if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) {
            applyRect(hwnd, RECT{x, y, x + cx, y + cy}, flags, insertAfter);
        }
        if (flags & SWP_SHOWWINDOW) setVisible(hwnd, true);
        if (flags & SWP_HIDEWINDOW) setVisible(hwnd, false);
        // A handler may have destroyed the window during the messages above, and the call then
        // reports FALSE.
        return IsWindow(hwnd);
    }));
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    if (!point) return FALSE;
    std::lock_guard<std::mutex> lock(stateMutex());
    auto record = findOrFail(hwnd);
    if (!record) return FALSE;
    POINT origin = screenOriginLocked(*record);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    if (!point) return FALSE;
    std::lock_guard<std::mutex> lock(stateMutex());
    auto record = findOrFail(hwnd);
    if (!record) return FALSE;
    POINT origin = screenOriginLocked(*record);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

// Goes down one level at a time: the topmost window under the point, then its topmost child there,
// until no child is hit. Hidden and disabled windows are passed over, so the point falls through
// to what lies beneath them.
HWND WindowFromPoint(POINT point) {
    std::lock_guard<std::mutex> lock(stateMutex());
    HWND hit = nullptr;
    std::vector<std::shared_ptr<WindowRecord>> level = topLevelByZLocked();
    for (int depth = 0; depth < 256; ++depth) {
        HWND found = nullptr;
        for (auto& record : level) {
            if (!(record->style & WS_VISIBLE) || (record->style & WS_DISABLED)) continue;
            if (win32::detail::findWindowLocked(record->hwnd) == nullptr) continue;
            RECT rc = screenRectLocked(*record);
            // The right and bottom edges are outside: a window from 0 to 100 contains x 99 but not
            // x 100.
            if (point.x >= rc.left && point.x < rc.right && point.y >= rc.top && point.y < rc.bottom) {
                found = record->hwnd;
                break;
            }
        }
        if (!found) break;
        hit = found;
        level = siblingsByZLocked(found);
    }
    return hit;
}

HWND GetParent(HWND hwnd) {
    auto record = lockedFind(hwnd);
    if (!record) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // The style decides, not the stored handles: an owned window that has neither WS_CHILD nor
    // WS_POPUP reports null.
    if (record->style & WS_CHILD) return record->parent;
    if (record->style & WS_POPUP) return record->owner;
    return nullptr;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    std::lock_guard<std::mutex> lock(stateMutex());
    auto record = findOrFail(hwnd);
    if (!record) return nullptr;
    if (relation == GW_OWNER) return record->owner;
    if (relation == GW_CHILD) {
        auto children = siblingsByZLocked(hwnd);
        return children.empty() || !(children.front()->parent) ? nullptr : children.front()->hwnd;
    }
    // The list runs from the top of the z-order down, so the next window is the one below and the
    // previous one the one above.
    auto siblings = siblingsByZLocked(record->parent);
    if (siblings.empty()) return nullptr;
    auto self = std::find(siblings.begin(), siblings.end(), record);
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.front()->hwnd;
    case GW_HWNDLAST:
        return siblings.back()->hwnd;
    case GW_HWNDNEXT:
        return self != siblings.end() && self + 1 != siblings.end() ? (*(self + 1))->hwnd : nullptr;
    case GW_HWNDPREV:
        return self != siblings.end() && self != siblings.begin() ? (*(self - 1))->hwnd : nullptr;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    std::lock_guard<std::mutex> lock(stateMutex());
    auto record = findOrFail(hwnd);
    if (!record) return nullptr;
    if (flags == GA_PARENT) return record->parent ? record->parent : kDesktop;
    for (int depth = 0; depth < 256; ++depth) {
        HWND up = record->parent;
        // Owners are followed just for GA_ROOTOWNER: for a child of an owned dialog, the other
        // path stops at the dialog and this one goes on to the dialog's owner.
        if (!up && flags == GA_ROOTOWNER) up = record->owner;
        auto next = up ? findWindowLocked(up) : nullptr;
        if (!next) break;
        record = next;
    }
    return record->hwnd;
}

HWND SetParent(HWND child, HWND newParent) {
    std::lock_guard<std::mutex> lock(stateMutex());
    auto record = findOrFail(child);
    if (!record) return nullptr;
    if (newParent && !findWindowLocked(newParent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // A top-level window has no stored parent, so the desktop is reported; null is thus left to
    // mean failure.
    HWND old = record->parent ? record->parent : kDesktop;
    record->parent = newParent == kDesktop ? nullptr : newParent;
    if (record->parent) {
        record->style |= WS_CHILD;
    }
    return old;
}

HWND GetDesktopWindow() { return kDesktop; }

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    std::lock_guard<std::mutex> lock(stateMutex());
    std::wstring wantedClass = lowerCase(className);
    // Searches in z-order, so the uppermost match wins. A null name matches anything, and titles
    // must be equal including case.
    for (auto& record : topLevelByZLocked()) {
        if (className && lowerCase(record->windowClass->name.c_str()) != wantedClass) continue;
        if (windowName && record->text != windowName) continue;
        return record->hwnd;
    }
    return nullptr;
}

HWND GetForegroundWindow() { return windowMark(&GlobalWindowState::foreground); }

BOOL SetForegroundWindow(HWND hwnd) {
    if (!IsWindow(hwnd)) return FALSE;
    activate(hwnd);
    BringWindowToTop(hwnd);
    return TRUE;
}

HWND GetActiveWindow() { return windowMark(&GlobalWindowState::active); }

HWND SetActiveWindow(HWND hwnd) {
    if (!isWindowOrNull(hwnd)) return nullptr;
    return exchangeWindowMark(&GlobalWindowState::active, hwnd);
}

HWND GetFocus() { return windowMark(&GlobalWindowState::focus); }

HWND SetFocus(HWND hwnd) {
    if (!isWindowOrNull(hwnd)) return nullptr;
    HWND old = exchangeWindowMark(&GlobalWindowState::focus, hwnd);
    // Setting the focus to the window that has it sends nothing.
    if (old == hwnd) return old;
    // The mark has already moved, so GetFocus called in either handler sees the new state. The
    // loser is told before the winner, and each message names the other window.
    if (old) send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd) send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetCapture() { return windowMark(&GlobalWindowState::capture); }

HWND SetCapture(HWND hwnd) {
    std::lock_guard<std::mutex> lock(stateMutex());
    HWND old = globals().capture;
    // An unknown handle clears the capture instead of failing.
    globals().capture = findWindowLocked(hwnd) ? hwnd : nullptr;
    return old;
}

BOOL ReleaseCapture() {
    // Cleared before the message goes out, so the handler already finds no capture.
    HWND old = exchangeWindowMark(&GlobalWindowState::capture, nullptr);
    if (old) send(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

BOOL BringWindowToTop(HWND hwnd) {
    if (!IsWindow(hwnd)) return win32::failWith(ERROR_INVALID_WINDOW_HANDLE);
    applyZOrder(hwnd, HWND_TOP);
    return TRUE;
}

BOOL FlashWindow(HWND hwnd, BOOL) { return IsWindow(hwnd); }

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF colorKey, BYTE alpha, DWORD flags) {
    std::lock_guard<std::mutex> lock(stateMutex());
    auto record = findOrFail(hwnd);
    if (!record) return FALSE;
    if (!(record->exStyle & WS_EX_LAYERED)) return win32::failWith(ERROR_INVALID_PARAMETER);
    record->layered.attributesSet = true;
    record->layered.colorKey = colorKey;
    record->layered.alpha = alpha;
    record->layered.attributeFlags = flags;
    return TRUE;
}

BOOL UpdateLayeredWindow(HWND hwnd, HDC, const POINT* dstPoint, const SIZE* size, HDC,
                         const POINT*, COLORREF, const BLENDFUNCTION*, DWORD flags) {
    {
        std::lock_guard<std::mutex> lock(stateMutex());
        auto record = findOrFail(hwnd);
        if (!record) return FALSE;
        // As on Windows: only for layered windows that never took SetLayeredWindowAttributes.
        if (!(record->exStyle & WS_EX_LAYERED) || record->layered.attributesSet) {
            return win32::failWith(ERROR_INVALID_PARAMETER);
        }
        record->layered.updates++;
        record->layered.updateFlags = flags;
        if (size) record->layered.size = *size;
    }
    UINT posFlags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (!dstPoint) posFlags |= SWP_NOMOVE;
    if (!size) posFlags |= SWP_NOSIZE;
    // With neither a point nor a size there is nothing to move, and no position messages are sent.
    // The call is made after the lock is released, since SetWindowPos takes it again.
    if ((posFlags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) {
        SetWindowPos(hwnd, nullptr, dstPoint ? dstPoint->x : 0, dstPoint ? dstPoint->y : 0,
                     size ? size->cx : 0, size ? size->cy : 0, posFlags);
    }
    return TRUE;
}

namespace win32 {

bool layeredState(HWND hwnd, LayeredState& state) {
    auto record = lockedFind(hwnd);
    if (!record) return false;
    // The lookup above has released the mutex, so it is taken again for the copy; the shared
    // record stays valid even if the window is destroyed in between.
    std::lock_guard<std::mutex> lock(stateMutex());
    state = record->layered;
    return true;
}

int addWindowObserver(WindowObserver observer) {
    std::lock_guard<std::mutex> lock(stateMutex());
    // Ids count up and are not reused, so removing an old id a second time cannot remove a newer
    // observer.
    int id = globals().nextObserver++;
    globals().observers.emplace(id, std::move(observer));
    return id;
}

void removeWindowObserver(int id) {
    std::lock_guard<std::mutex> lock(stateMutex());
    globals().observers.erase(id);
}

std::vector<HWND> liveWindows(const std::wstring& className) {
    std::lock_guard<std::mutex> lock(stateMutex());
    std::wstring wanted = lowerCase(className.c_str());
    std::vector<HWND> result;
    for (auto& [id, record] : detail::windowTable()) {
        // A window in the middle of its teardown is left out, although IsWindow still accepts it.
        // The rest come in creation order, and an empty class name selects them all.
        if (record->destroying) continue;
        if (!className.empty() && lowerCase(record->windowClass->name.c_str()) != wanted) continue;
        result.push_back(record->hwnd);
    }
    return result;
}

std::wstring windowClassName(HWND hwnd) {
    auto record = lockedFind(hwnd);
    // Gives the spelling used at registration; an unknown handle gives an empty string.
    return record && record->windowClass ? record->windowClass->name : std::wstring();
}

std::wstring windowText(HWND hwnd) {
    std::lock_guard<std::mutex> lock(stateMutex());
    auto record = detail::findWindowLocked(hwnd);
    return record ? record->text : std::wstring();
}

}  // namespace win32
