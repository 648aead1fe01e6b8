#pragma once
// Base types of the headless UI kit: strings, small arrays, the event and notification
// records, event kinds, control state bits and find flags. Everything lives in namespace
// DuiLib; the kit draws no pixels, it keeps a control tree with geometry and behaviour.
#include <cstdarg>
#include <string>
#include <vector>

#include "platform/win32/Types.h"

typedef wchar_t TCHAR;
typedef TCHAR* LPTSTR;
typedef const TCHAR* LPCTSTR;
typedef DWORD COLORREF;
struct HDC__;
typedef HDC__* HDC;
struct HFONT__;
typedef HFONT__* HFONT;
struct HMENU__;
typedef HMENU__* HMENU;

namespace DuiLib {

// A wide string with the operations skin and window code expects; converts to LPCTSTR.
class CDuiString {
public:
    CDuiString() = default;
    CDuiString(const TCHAR ch) : s_(1, ch) {}
    CDuiString(LPCTSTR text, int len = -1);
    CDuiString(const std::wstring& text) : s_(text) {}
    CDuiString(const CDuiString&) = default;
    CDuiString& operator=(const CDuiString&) = default;
    CDuiString& operator=(LPCTSTR text);
    CDuiString& operator=(const std::wstring& text) { s_ = text; return *this; }

    void Empty() { s_.clear(); }
    int GetLength() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    TCHAR GetAt(int index) const { return s_[index]; }
    void SetAt(int index, TCHAR ch) { s_[index] = ch; }
    LPCTSTR GetData() const { return s_.c_str(); }
    operator LPCTSTR() const { return s_.c_str(); }
    const std::wstring& str() const { return s_; }
    void Append(LPCTSTR text);
    void Assign(LPCTSTR text, int len = -1);

    CDuiString operator+(const CDuiString& other) const { return CDuiString(s_ + other.s_); }
    CDuiString operator+(LPCTSTR text) const;
    CDuiString& operator+=(const CDuiString& other) { s_ += other.s_; return *this; }
    CDuiString& operator+=(LPCTSTR text);
    CDuiString& operator+=(TCHAR ch) { s_ += ch; return *this; }

    bool operator==(LPCTSTR text) const { return Compare(text) == 0; }
    bool operator!=(LPCTSTR text) const { return Compare(text) != 0; }
    bool operator==(const CDuiString& other) const { return s_ == other.s_; }
    bool operator!=(const CDuiString& other) const { return s_ != other.s_; }
    bool operator<(const CDuiString& other) const { return s_ < other.s_; }
    int Compare(LPCTSTR text) const;
    int CompareNoCase(LPCTSTR text) const;

    void MakeUpper();
    void MakeLower();
    CDuiString Left(int len) const;
    CDuiString Mid(int pos, int len = -1) const;
    CDuiString Right(int len) const;
    int Find(TCHAR ch, int pos = 0) const;
    int Find(LPCTSTR text, int pos = 0) const;
    int ReverseFind(TCHAR ch) const;
    int Replace(LPCTSTR from, LPCTSTR to);

    // Windows printf dialect ("%s" takes a wide string). Returns the length written.
    int Format(LPCTSTR format, ...);
    int SmallFormat(LPCTSTR format, ...);

private:
    std::wstring s_;
};

inline CDuiString operator+(LPCTSTR text, const CDuiString& s) { return CDuiString(text) + s; }

// Array of untyped pointers (not owning), as the containers and the notifier lists use.
class CStdPtrArray {
public:
    explicit CStdPtrArray(int preallocSize = 0) { items_.reserve(preallocSize); }
    void Empty() { items_.clear(); }
    void Resize(int size) { items_.resize(size, nullptr); }
    bool IsEmpty() const { return items_.empty(); }
    int Find(LPVOID item) const;
    bool Add(LPVOID item) { items_.push_back(item); return true; }
    bool SetAt(int index, LPVOID item);
    bool InsertAt(int index, LPVOID item);
    bool Remove(int index);
    int GetSize() const { return static_cast<int>(items_.size()); }
    LPVOID GetAt(int index) const;
    LPVOID operator[](int index) const { return GetAt(index); }
    LPVOID* GetData() { return items_.data(); }

private:
    std::vector<LPVOID> items_;
};

// Array of fixed-size values (copied bytes), e.g. the selection indices of the lists.
class CStdValArray {
public:
    explicit CStdValArray(int elementSize, int preallocSize = 0);
    void Empty() { data_.clear(); }
    bool IsEmpty() const { return data_.empty(); }
    bool Add(LPCVOID data);
    bool Remove(int index);
    int GetSize() const { return static_cast<int>(data_.size() / elementSize_); }
    LPVOID GetAt(int index) const;
    LPVOID operator[](int index) const { return GetAt(index); }
    LPVOID GetData() { return data_.data(); }

private:
    int elementSize_;
    std::vector<BYTE> data_;
};

// Event kinds of this kit's numbering. Key events lie strictly between UIEVENT__KEYBEGIN
// and UIEVENT__KEYEND, mouse events strictly between UIEVENT__MOUSEBEGIN (8) and
// UIEVENT__MOUSEEND (20); callers rely on UIEVENT_KEYDOWN being 3.
enum EVENTTYPE_UI {
    UIEVENT__FIRST = 1,
    UIEVENT__KEYBEGIN,      // 2
    UIEVENT_KEYDOWN,        // 3
    UIEVENT_KEYUP,          // 4
    UIEVENT_CHAR,           // 5
    UIEVENT_SYSKEY,         // 6
    UIEVENT__KEYEND,        // 7
    UIEVENT__MOUSEBEGIN,    // 8
    UIEVENT_MOUSEMOVE,      // 9
    UIEVENT_MOUSELEAVE,     // 10
    UIEVENT_MOUSEENTER,     // 11
    UIEVENT_MOUSEHOVER,     // 12
    UIEVENT_BUTTONDOWN,     // 13
    UIEVENT_BUTTONUP,       // 14
    UIEVENT_RBUTTONDOWN,    // 15
    UIEVENT_RBUTTONUP,      // 16
    UIEVENT_DBLCLICK,       // 17
    UIEVENT_CONTEXTMENU,    // 18
    UIEVENT_SCROLLWHEEL,    // 19
    UIEVENT__MOUSEEND,      // 20
    UIEVENT_KILLFOCUS,
    UIEVENT_SETFOCUS,
    UIEVENT_WINDOWSIZE,
    UIEVENT_SETCURSOR,
    UIEVENT_TIMER,
    UIEVENT_NOTIFY,
    UIEVENT_COMMAND,
    UIEVENT__LAST,
};

inline bool IsMouseEvent(int type) { return type > UIEVENT__MOUSEBEGIN && type < UIEVENT__MOUSEEND; }
inline bool IsKeyEvent(int type) { return type > UIEVENT__KEYBEGIN && type < UIEVENT__KEYEND; }

// Control state bits (GetButtonState / the element's state word).
enum {
    UISTATE_FOCUSED = 0x01,
    UISTATE_SELECTED = 0x02,
    UISTATE_DISABLED = 0x04,
    UISTATE_HOT = 0x08,
    UISTATE_PUSHED = 0x10,
    UISTATE_READONLY = 0x20,
    UISTATE_CAPTURED = 0x40,
};

// Control flags (GetControlFlags).
enum {
    UIFLAG_TABSTOP = 0x01,
    UIFLAG_SETCURSOR = 0x02,
    UIFLAG_WANTRETURN = 0x04,
};

// FindControl flags.
enum : UINT {
    UIFIND_ALL = 0x00,
    UIFIND_VISIBLE = 0x01,
    UIFIND_ENABLED = 0x02,
    UIFIND_HITTEST = 0x04,
    UIFIND_UPDATETEST = 0x08,
    UIFIND_TOP_FIRST = 0x10,
    UIFIND_ME_FIRST = 0x80000000u,
};

// Modifier bits in TEventUI::wKeyState (the Win32 MK_ values).
enum {
    UIKEY_LBUTTON = 0x0001,
    UIKEY_RBUTTON = 0x0002,
    UIKEY_SHIFT = 0x0004,
    UIKEY_CONTROL = 0x0008,
    UIKEY_ALT = 0x0020,
};

class CControlUI;

struct TEventUI {
    int Type = 0;
    CControlUI* pSender = nullptr;
    DWORD dwTimestamp = 0;
    POINT ptMouse{0, 0};
    TCHAR chKey = 0;
    WORD wKeyState = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

struct TNotifyUI {
    CDuiString sType;
    CDuiString sVirtualWnd;
    CControlUI* pSender = nullptr;
    DWORD dwTimestamp = 0;
    POINT ptMouse{0, 0};
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// Notification type names the kit itself sends.
#define DUI_MSGTYPE_MENU (L"menu")
#define DUI_MSGTYPE_LINK (L"link")
#define DUI_MSGTYPE_TIMER (L"timer")
#define DUI_MSGTYPE_CLICK (L"click")
#define DUI_MSGTYPE_RETURN (L"return")
#define DUI_MSGTYPE_SCROLL (L"scroll")
#define DUI_MSGTYPE_DROPDOWN (L"dropdown")
#define DUI_MSGTYPE_SETFOCUS (L"setfocus")
#define DUI_MSGTYPE_KILLFOCUS (L"killfocus")
#define DUI_MSGTYPE_ITEMCLICK (L"itemclick")
#define DUI_MSGTYPE_TABSELECT (L"tabselect")
#define DUI_MSGTYPE_ITEMSELECT (L"itemselect")
#define DUI_MSGTYPE_ITEMEXPAND (L"itemexpand")
#define DUI_MSGTYPE_WINDOWINIT (L"windowinit")
#define DUI_MSGTYPE_BUTTONDOWN (L"buttondown")
#define DUI_MSGTYPE_MOUSEENTER (L"mouseenter")
#define DUI_MSGTYPE_MOUSELEAVE (L"mouseleave")
#define DUI_MSGTYPE_TEXTCHANGED (L"textchanged")
#define DUI_MSGTYPE_HEADERCLICK (L"headerclick")
#define DUI_MSGTYPE_ITEMDBCLICK (L"itemdbclick")
#define DUI_MSGTYPE_SHOWACTIVEX (L"showactivex")
#define DUI_MSGTYPE_ITEMCOLLAPSE (L"itemcollapse")
#define DUI_MSGTYPE_ITEMACTIVATE (L"itemactivate")
#define DUI_MSGTYPE_VALUECHANGED (L"valuechanged")
#define DUI_MSGTYPE_SELECTCHANGED (L"selectchanged")
#define DUI_MSGTYPE_MENUITEMCLICK (L"menuitemclick")

// Resource helpers shared by the controls and the builder.
bool ParseColor(LPCTSTR value, DWORD& color);       // "#AARRGGBB", "#RRGGBB" or a number
bool ParseBool(LPCTSTR value);                      // exactly "true"
bool ParseRect(LPCTSTR value, RECT& rect);          // "l,t,r,b"
bool ParseSize(LPCTSTR value, SIZE& size);          // "cx,cy"
RECT MakeRect(LONG l, LONG t, LONG r, LONG b);
// The rectangle shrunk by a padding on each side.
RECT PadRect(const RECT& rect, const RECT& padding);
bool PtInRect(const RECT& rect, POINT pt);
bool IntersectRect(RECT& out, const RECT& a, const RECT& b);
bool IsRectEmpty(const RECT& rect);

}  // namespace DuiLib

// Text style bits of the labels (the GDI DrawText flags).
#ifndef DT_TOP
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_END_ELLIPSIS 0x00008000
#endif

namespace DuiLib {

// A skin given by file name (relative to the resource path) or by resource id.
class STRINGorID {
public:
    STRINGorID(LPCTSTR text) : text_(text), id_(0) {}
    STRINGorID(UINT id) : text_(nullptr), id_(id) {}
    LPCTSTR m_lpstr() const { return text_; }
    UINT id() const { return id_; }

private:
    LPCTSTR text_;
    UINT id_;
};

}  // namespace DuiLib
