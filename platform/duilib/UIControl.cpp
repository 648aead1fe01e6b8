#include "platform/duilib/UIControl.h"

#include <cwchar>
#include <cwctype>

#include "platform/duilib/UIManager.h"
#include "platform/duilib/UIMenu.h"

namespace DuiLib {

bool CEventSource::operator()(void* param) const {
    for (const Handler& handler : handlers_) {
        if (handler && !handler(param)) return false;
    }
    return true;
}

CControlUI::CControlUI() = default;

CControlUI::~CControlUI() {
    OnDestroy(this);
    if (m_pManager != nullptr) m_pManager->ReapObjects(this);
}

LPVOID CControlUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"Control") == 0) return this;
    return nullptr;
}

bool CControlUI::Activate() { return IsVisible() && IsEnabled(); }

void CControlUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
    m_pManager = manager;
    m_pParent = parent;
    if (init) Init();
}

void CControlUI::SetText(LPCTSTR text) {
    if (m_sText == (text == nullptr ? L"" : text)) return;
    m_sText = text;
    Invalidate();
}

void CControlUI::SetBkColor(DWORD color) {
    m_dwBackColor = color;
    Invalidate();
}

void CControlUI::SetBkColor2(DWORD color) {
    m_dwBackColor2 = color;
    Invalidate();
}

void CControlUI::SetBkImage(LPCTSTR image) {
    m_sBkImage = image;
    Invalidate();
}

void CControlUI::SetBorderColor(DWORD color) {
    m_dwBorderColor = color;
    Invalidate();
}

void CControlUI::SetFocusBorderColor(DWORD color) {
    m_dwFocusBorderColor = color;
    Invalidate();
}

void CControlUI::SetBorderSize(int size) {
    m_nBorderSize = size;
    Invalidate();
}

void CControlUI::SetPos(RECT rc, bool needInvalidate) {
    if (rc.right < rc.left) rc.right = rc.left;
    if (rc.bottom < rc.top) rc.bottom = rc.top;
    const bool sizeChanged = rc.right - rc.left != GetWidth() || rc.bottom - rc.top != GetHeight();
    m_rcItem = rc;
    m_bUpdateNeeded = false;
    if (needInvalidate) Invalidate();
    if (sizeChanged && !m_bSetPos) {
        m_bSetPos = true;
        OnSize(this);
        m_bSetPos = false;
    }
}

void CControlUI::MoveOutOfView(RECT rc) {
    m_rcItem = rc;
    m_bUpdateNeeded = true;
}

void CControlUI::SetPadding(RECT padding) {
    m_rcPadding = padding;
    NeedParentUpdate();
}

void CControlUI::SetFixedXY(SIZE xy) {
    m_cXY = xy;
    NeedParentUpdate();
}

void CControlUI::SetFixedWidth(int cx) {
    if (cx < 0) return;
    m_cxyFixed.cx = cx;
    NeedParentUpdate();
}

void CControlUI::SetFixedHeight(int cy) {
    if (cy < 0) return;
    m_cxyFixed.cy = cy;
    NeedParentUpdate();
}

void CControlUI::SetMinWidth(int cx) {
    if (cx < 0) return;
    m_cxyMin.cx = cx;
    NeedParentUpdate();
}

void CControlUI::SetMaxWidth(int cx) {
    if (cx < 0) return;
    m_cxyMax.cx = cx;
    NeedParentUpdate();
}

void CControlUI::SetMinHeight(int cy) {
    if (cy < 0) return;
    m_cxyMin.cy = cy;
    NeedParentUpdate();
}

void CControlUI::SetMaxHeight(int cy) {
    if (cy < 0) return;
    m_cxyMax.cy = cy;
    NeedParentUpdate();
}

void CControlUI::SetFloat(bool isFloat) {
    m_bFloat = isFloat;
    NeedParentUpdate();
}

void CControlUI::SetToolTip(LPCTSTR text) { m_sToolTip = text; }

void CControlUI::SetVisible(bool visible) {
    if (m_bVisible == visible) return;
    const bool wasVisible = IsVisible();
    m_bVisible = visible;
    if (m_bFocused && !visible) m_bFocused = false;
    if (!visible && m_pManager != nullptr && m_pManager->GetFocus() == this) m_pManager->SetFocus(nullptr);
    if (IsVisible() != wasVisible) NeedParentUpdate();
}

void CControlUI::SetInternVisible(bool visible) {
    m_bInternVisible = visible;
    if (!visible && m_pManager != nullptr && m_pManager->GetFocus() == this) m_pManager->SetFocus(nullptr);
}

void CControlUI::SetEnabled(bool enable) {
    if (m_bEnabled == enable) return;
    m_bEnabled = enable;
    Invalidate();
}

void CControlUI::SetFocus() {
    if (m_pManager != nullptr) m_pManager->SetFocus(this);
}

CControlUI* CControlUI::FindControl(FINDCONTROLPROC proc, LPVOID data, UINT flags) {
    if ((flags & UIFIND_VISIBLE) != 0 && !IsVisible()) return nullptr;
    if ((flags & UIFIND_ENABLED) != 0 && !IsEnabled()) return nullptr;
    if ((flags & UIFIND_HITTEST) != 0) {
        if (!m_bMouseEnabled) return nullptr;
        if (!PtInRect(m_rcItem, *static_cast<LPPOINT>(data))) return nullptr;
    }
    if ((flags & UIFIND_UPDATETEST) != 0 && !m_bUpdateNeeded) return nullptr;
    return proc(this, data);
}

void CControlUI::Invalidate() {
    if (m_pManager != nullptr && IsVisible()) m_pManager->Invalidate(m_rcItem);
}

void CControlUI::NeedUpdate() {
    if (!IsVisible()) return;
    m_bUpdateNeeded = true;
    Invalidate();
    if (m_pManager != nullptr) m_pManager->NeedUpdate();
}

void CControlUI::NeedParentUpdate() {
    if (m_pParent != nullptr) {
        m_pParent->ChildLayoutChanged(this);
        m_pParent->NeedUpdate();
        m_pParent->Invalidate();
    } else {
        NeedUpdate();
    }
    if (m_pManager != nullptr) m_pManager->NeedUpdate();
}

void CControlUI::Init() {
    DoInit();
    OnInit(this);
}

void CControlUI::Event(TEventUI& event) {
    if (OnEvent(&event)) DoEvent(event);
}

void CControlUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
    case UIEVENT_SETFOCUS:
        m_bFocused = true;
        Invalidate();
        return;
    case UIEVENT_KILLFOCUS:
        m_bFocused = false;
        Invalidate();
        return;
    case UIEVENT_TIMER:
        if (m_pManager != nullptr) {
            m_pManager->SendNotify(this, DUI_MSGTYPE_TIMER, event.wParam, event.lParam);
        }
        return;
    case UIEVENT_CONTEXTMENU:
        if (OpenContextMenu(event)) return;
        break;
    default:
        break;
    }
    if (m_pParent != nullptr) m_pParent->DoEvent(event);
}

bool CControlUI::OpenContextMenu(const TEventUI& event) {
    if (!IsContextMenuUsed() || m_pManager == nullptr) return false;
    const CDuiString skin = GetContextMenuXml();
    if (skin.IsEmpty()) {
        m_pManager->SendNotify(this, DUI_MSGTYPE_MENU, event.wParam, event.lParam);
    } else {
        CMenuWnd::Open(this, skin, event.ptMouse);
    }
    return true;
}

void CControlUI::RememberAttribute(LPCTSTR name, LPCTSTR value) {
    if (name == nullptr) return;
    m_attributes[name] = CDuiString(value);
}

bool CControlUI::RememberIfTaken(bool taken, LPCTSTR name, LPCTSTR value) {
    if (taken) RememberAttribute(name, value);
    return taken;
}

CDuiString CControlUI::GetAttribute(LPCTSTR name) const {
    if (name == nullptr) return CDuiString();
    auto found = m_attributes.find(name);
    return found == m_attributes.end() ? CDuiString() : found->second;
}

bool CControlUI::HasAttribute(LPCTSTR name) const {
    return name != nullptr && m_attributes.count(name) != 0;
}

namespace {

int toInt(LPCTSTR value) { return value == nullptr ? 0 : static_cast<int>(std::wcstol(value, nullptr, 10)); }

}  // namespace

void CControlUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    if (name == nullptr) return;
    if (value == nullptr) value = L"";
    RememberAttribute(name, value);
    const std::wstring n = name;
    RECT rc{0, 0, 0, 0};
    SIZE sz{0, 0};
    DWORD color = 0;
    if (n == L"pos") {
        if (!ParseRect(value, rc)) return;
        SIZE xy{rc.left, rc.top};
        m_cXY = xy;
        m_cxyFixed.cx = rc.right - rc.left;
        m_cxyFixed.cy = rc.bottom - rc.top;
        NeedParentUpdate();
    } else if (n == L"padding") {
        if (ParseRect(value, rc)) SetPadding(rc);
    } else if (n == L"bkcolor" || n == L"bkcolor1") {
        if (ParseColor(value, color)) SetBkColor(color);
    } else if (n == L"bkcolor2") {
        if (ParseColor(value, color)) SetBkColor2(color);
    } else if (n == L"bkcolor3") {
        if (ParseColor(value, color)) m_dwBackColor3 = color;
    } else if (n == L"bordercolor") {
        if (ParseColor(value, color)) SetBorderColor(color);
    } else if (n == L"focusbordercolor") {
        if (ParseColor(value, color)) SetFocusBorderColor(color);
    } else if (n == L"bordersize") {
        SetBorderSize(toInt(value));
    } else if (n == L"borderround") {
        if (ParseSize(value, sz)) SetBorderRound(sz);
    } else if (n == L"bkimage") {
        SetBkImage(value);
    } else if (n == L"width") {
        SetFixedWidth(toInt(value));
    } else if (n == L"height") {
        SetFixedHeight(toInt(value));
    } else if (n == L"minwidth") {
        SetMinWidth(toInt(value));
    } else if (n == L"minheight") {
        SetMinHeight(toInt(value));
    } else if (n == L"maxwidth") {
        SetMaxWidth(toInt(value));
    } else if (n == L"maxheight") {
        SetMaxHeight(toInt(value));
    } else if (n == L"name") {
        SetName(value);
    } else if (n == L"text") {
        SetText(value);
    } else if (n == L"tooltip") {
        SetToolTip(value);
    } else if (n == L"userdata") {
        SetUserData(value);
    } else if (n == L"enabled") {
        SetEnabled(ParseBool(value));
    } else if (n == L"mouse") {
        SetMouseEnabled(ParseBool(value));
    } else if (n == L"keyboard") {
        SetKeyboardEnabled(ParseBool(value));
    } else if (n == L"visible") {
        SetVisible(ParseBool(value));
    } else if (n == L"float") {
        SetFloat(ParseBool(value));
    } else if (n == L"shortcut") {
        SetShortcut(value[0]);
    } else if (n == L"menu") {
        SetContextMenuUsed(ParseBool(value));
    } else if (n == L"virtualwnd") {
        SetVirtualWnd(value);
    } else if (n == L"droptarget" || n == L"dropenabled") {
        SetDropEnabled(ParseBool(value));
    }
}

CControlUI* CControlUI::ApplyAttributeList(LPCTSTR list) {
    // Form: name="value" name2="value2"; the quote may be ' or ".
    if (list == nullptr) return this;
    const TCHAR* p = list;
    while (*p != 0) {
        while (*p == L' ' || *p == L'\t' || *p == L'\r' || *p == L'\n') ++p;
        if (*p == 0) break;
        CDuiString name;
        while (*p != 0 && *p != L'=' && *p != L' ') name += *p++;
        while (*p == L' ') ++p;
        if (*p != L'=') break;
        ++p;
        while (*p == L' ') ++p;
        const TCHAR quote = *p;
        if (quote != L'"' && quote != L'\'') break;
        ++p;
        CDuiString value;
        while (*p != 0 && *p != quote) value += *p++;
        if (*p != quote) break;
        ++p;
        SetAttribute(name, value);
    }
    return this;
}

SIZE CControlUI::EstimateSize(SIZE) { return m_cxyFixed; }

void CControlUI::DoPaint(HDC dc, const RECT& paint) {
    if (!IntersectRect(m_rcPaint, paint, m_rcItem)) return;
    CRenderClip clip(dc, m_rcPaint);
    CRenderClip round(dc, m_rcItem, m_cxyBorderRound);
    PaintBkColor(dc);
    PaintBkImage(dc);
    PaintStatusImage(dc);
    PaintText(dc);
    PaintBorder(dc);
}

void CControlUI::PaintBkColor(HDC dc) {
    if (m_dwBackColor == 0) return;
    if (m_dwBackColor2 != 0) {
        CRenderEngine::DrawGradient(dc, m_rcItem, GetAdjustColor(m_dwBackColor), GetAdjustColor(m_dwBackColor2),
                                    true, 16);
    } else {
        CRenderEngine::DrawColor(dc, m_rcPaint, GetAdjustColor(m_dwBackColor));
    }
}

void CControlUI::PaintBkImage(HDC dc) {
    if (m_sBkImage.IsEmpty()) return;
    if (!DrawImage(dc, m_sBkImage)) m_sBkImage.Empty();
}

void CControlUI::PaintStatusImage(HDC) {}

void CControlUI::PaintText(HDC) {}

void CControlUI::PaintBorder(HDC dc) {
    if (m_nBorderSize <= 0) return;
    const DWORD color = (IsFocused() && m_dwFocusBorderColor != 0) ? m_dwFocusBorderColor : m_dwBorderColor;
    if (color == 0) return;
    if (m_cxyBorderRound.cx > 0 && m_cxyBorderRound.cy > 0) {
        CRenderEngine::DrawRoundRect(dc, m_rcItem, m_nBorderSize, m_cxyBorderRound.cx, m_cxyBorderRound.cy,
                                     GetAdjustColor(color));
    } else {
        CRenderEngine::DrawRect(dc, m_rcItem, m_nBorderSize, GetAdjustColor(color));
    }
}

bool CControlUI::DrawImage(HDC dc, LPCTSTR image, LPCTSTR modify) {
    if (image == nullptr || *image == 0) return false;
    CDuiString description(image);
    if (modify != nullptr && *modify != 0) {
        description += L" ";
        description += modify;
    }
    CRenderEngine::DrawImage(dc, m_rcItem, description);
    return true;
}

CDuiString CControlUI::GetVirtualWnd() const {
    CDuiString value;
    if (m_pParent != nullptr) value = m_pParent->GetVirtualWnd();
    if (!m_sVirtualWnd.IsEmpty()) {
        if (!value.IsEmpty()) value += L".";
        value += m_sVirtualWnd;
    }
    return value;
}

}  // namespace DuiLib
