/*
 * A text field that keeps text and selection in an edit model and does its own alignment, hit
 * testing and painting. DoInit registers it as a message filter with the paint manager; from then
 * on MessageHandler decides which keys the field wants and TxSendMessage applies them to the
 * model. Edits that change the text end in TextChanged, which refreshes m_sText, repaints and
 * notifies. Clicks, caret and selection all rely on the same text measurements.
 */
#include "platform/duilib/UIRichEdit.h"

#include <algorithm>
#include <cwchar>

namespace DuiLib {

namespace {
constexpr DWORD kSelectionColor = 0xFFCCE4F7;
constexpr DWORD kCaretColor = 0xFF000000;
}  // namespace

CRichEditUI::CRichEditUI() = default;

CRichEditUI::~CRichEditUI() {
    // The manager would otherwise go on calling a filter that no longer exists.
    if (m_pFilterOwner != nullptr) m_pFilterOwner->RemoveMessageFilter(this);
}

LPVOID CRichEditUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"RichEdit") == 0) return static_cast<CRichEditUI*>(this);
    return CContainerUI::GetInterface(name);
}

UINT CRichEditUI::GetControlFlags() const {
    if (!IsEnabled()) return CControlUI::GetControlFlags();
    return UIFLAG_SETCURSOR | UIFLAG_TABSTOP;
}

long CRichEditUI::GetTextLength(DWORD flags) const {
    (void)flags;
    return m_model.Length();
}

void CRichEditUI::SetText(LPCTSTR text) {
    m_model.SetText(text);
    // Read back from the model, so m_sText holds what the model kept and not necessarily the
    // argument. Setting the text this way sends no "textchanged", unlike an edit.
    m_sText = m_model.Text();
    Invalidate();
}

int CRichEditUI::SetSel(long start, long end) {
    m_model.SetSel(start, end);
    Invalidate();
    return 0;
}

void CRichEditUI::ReplaceSel(LPCTSTR text, bool) {
    if (m_model.ReplaceSel(text)) TextChanged();
}

void CRichEditUI::TextChanged() {
    m_sText = m_model.Text();
    Invalidate();
    if (m_pManager != nullptr) m_pManager->SendNotify(this, DUI_MSGTYPE_TEXTCHANGED);
}

void CRichEditUI::DoInit() {
    m_bTextHost = true;
    // Running again under the same manager adds nothing; under another one the filter moves over.
    // m_pFilterOwner records where it is registered, which the destructor relies on.
    if (m_pManager != nullptr && m_pManager != m_pFilterOwner) {
        if (m_pFilterOwner != nullptr) m_pFilterOwner->RemoveMessageFilter(this);
        m_pManager->AddMessageFilter(this);
        m_pFilterOwner = m_pManager;
    }
}

bool CRichEditUI::HandleKeyDown(TCHAR key) {
    bool changed = false;
    const bool taken = m_model.ApplyEditKey(key, keyboard::isKeyDown(VK_SHIFT),
                                            keyboard::isKeyDown(VK_CONTROL), changed);
    if (changed) TextChanged();
    return taken;
}

HRESULT CRichEditUI::TxSendMessage(UINT msg, WPARAM wParam, LPARAM, LRESULT* result) {
    // Until DoInit has run the message is refused, and *result keeps its old value.
    if (!m_bTextHost) return 1;
    LRESULT answer = 0;
    if (msg == WM_CHAR) {
        const TCHAR ch = static_cast<TCHAR>(wParam);
        if (ch == L'\r' || ch == L'\n') {
            // Either line-break character is stored as "\n". A single-line field drops it, but the
            // message still counts as taken.
            if (m_bMultiLine && m_model.ReplaceSel(L"\n")) TextChanged();
        } else if (ch == L'\t') {
            if (m_bWantTab && m_model.ReplaceSel(L"\t")) TextChanged();
        } else if (ch >= 0x20 && ch != 0x7F) {
            // Control codes never get this far, so a chord such as Ctrl+A, which arrives as
            // character 0x01, leaves no stray character in the text.
            const TCHAR text[2] = {ch, 0};
            if (m_model.ReplaceSel(text)) TextChanged();
        }
    } else if (msg == WM_KEYDOWN) {
        // An answer of 1 marks a key the model had no use for; MessageHandler passes such a key
        // on.
        answer = HandleKeyDown(static_cast<TCHAR>(wParam)) ? 0 : 1;
    } else if (msg == WM_SETTEXT) {
        SetText(reinterpret_cast<LPCTSTR>(wParam));
    }
    if (result != nullptr) *result = answer;
    return S_OK;
}

LRESULT CRichEditUI::MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
    // A filter is offered messages meant for other controls too, so the field takes them only
    // while it has the focus and can be edited on screen.
    if (!IsVisible() || !IsEnabled() || !IsFocused() || m_pManager == nullptr) return 0;
    if (msg != WM_CHAR && msg != WM_KEYDOWN) return 0;
    if (msg == WM_KEYDOWN && wParam == VK_RETURN) {
        // With m_bWantReturn set and m_bWantCtrlReturn not, plain Enter goes on to the text host
        // while Ctrl+Enter sends the notification. Without m_bWantReturn both send it.
        if (!m_bWantReturn || (keyboard::isKeyDown(VK_CONTROL) && !m_bWantCtrlReturn)) {
            m_pManager->SendNotify(this, DUI_MSGTYPE_RETURN);
            handled = true;
            return 0;
        }
    }
    // Returns with handled untouched, so the Tab key stays available to others.
    if (msg == WM_KEYDOWN && wParam == VK_TAB && !m_bWantTab) return 0;
    LRESULT result = 0;
    TxSendMessage(msg, wParam, lParam, &result);
    // Keys the text host does not use go on to the control tree.
    handled = !(msg == WM_KEYDOWN && result != 0);
    return result;
}

void CRichEditUI::DoEvent(TEventUI& event) {
    if (PassOnDisabledMouse(event, [&] { CContainerUI::DoEvent(event); })) return;
    // Focus changes take the control's own handling further down.
    switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
        // The manager focuses the edit before this: the click places the caret.
        if (IsFocused()) SetSel(CharFromPos(event.ptMouse), CharFromPos(event.ptMouse));
        return;
    case UIEVENT_BUTTONUP:
    case UIEVENT_DBLCLICK:
    case UIEVENT_MOUSEMOVE:
    case UIEVENT_MOUSEENTER:
    case UIEVENT_MOUSELEAVE:
    case UIEVENT_RBUTTONDOWN:
        return;
    default:
        break;
    }
    CContainerUI::DoEvent(event);
}

SIZE CRichEditUI::EstimateSize(SIZE available) { return CContainerUI::EstimateSize(available); }

void CRichEditUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    const std::wstring n = name == nullptr ? L"" : name;
    DWORD color = 0;
    RECT rc;
    bool handled = true;
    if (n == L"vscrollbar" || n == L"hscrollbar") {
        // Scroll bar attributes are left to the container.
        handled = false;
    } else if (n == L"multiline") {
        SetMultiLine(ParseBool(value));
    } else if (n == L"readonly") {
        SetReadOnly(ParseBool(value));
    } else if (n == L"wanttab") {
        SetWantTab(ParseBool(value));
    } else if (n == L"wantreturn") {
        SetWantReturn(ParseBool(value));
    } else if (n == L"wantctrlreturn") {
        SetWantCtrlReturn(ParseBool(value));
    } else if (n == L"maxchar") {
        SetLimitText(static_cast<int>(std::wcstol(value, nullptr, 10)));
    } else if (n == L"font") {
        SetFont(static_cast<int>(std::wcstol(value, nullptr, 10)));
    } else if (n == L"textcolor") {
        if (ParseColor(value, color)) SetTextColor(color);
    } else if (n == L"textpadding") {
        if (ParseRect(value, rc)) SetTextPadding(rc);
    } else if (n == L"align") {
        const std::wstring v = value == nullptr ? L"" : value;
        // "center" is looked for first and so wins over "right"; any other text, or null, means
        // left.
        SetTextAlign(v.find(L"center") != std::wstring::npos  ? DT_CENTER
                     : v.find(L"right") != std::wstring::npos ? DT_RIGHT
                                                              : DT_LEFT);
    } else if (n == L"endellipsis") {
        m_bEndEllipsis = ParseBool(value);
    } else if (n == L"text") {
        SetText(value);
    } else {
        handled = false;
    }
    if (!RememberIfTaken(handled, name, value)) CContainerUI::SetAttribute(name, value);
}

void CRichEditUI::SetTextAlign(UINT align) {
    // Only the horizontal flags are kept, since TextStyle works out the vertical placement.
    // DT_LEFT is 0, so comparing with it asks whether neither flag is set.
    m_uTextAlign = align & (DT_CENTER | DT_RIGHT);
    Invalidate();
}

RECT CRichEditUI::TextRect() const {
    RECT rc = m_rcItem;
    rc.left += m_rcTextPadding.left;
    rc.right -= m_rcTextPadding.right;
    rc.top += m_rcTextPadding.top;
    rc.bottom -= m_rcTextPadding.bottom;
    return rc;
}

const TFontInfo& CRichEditUI::TextFont() const {
    static const TFontInfo fallback;
    return m_pManager != nullptr ? *m_pManager->GetFontInfo(m_iFont) : fallback;
}

int CRichEditUI::TextWidth(int chars) const {
    // Measures the leading characters as one string, because the widths of single characters need
    // not add up to the width of the run.
    const CDuiString start(m_model.Text().GetData(), chars);
    return CTextMetrics::TextSize(start, TextFont()).cx;
}

int CRichEditUI::TextLeft() const {
    const RECT rc = TextRect();
    if (m_bMultiLine || m_uTextAlign == DT_LEFT) return rc.left;
    // A field 100 wide with text of 40 leaves 60: centred text starts 30 in, right-aligned text 60
    // in. Text that doesn't fit starts at the left edge.
    const int room = rc.right - rc.left - TextWidth(m_model.Length());
    if (room <= 0) return rc.left;
    return rc.left + (m_uTextAlign == DT_CENTER ? room / 2 : room);
}

RECT CRichEditUI::LineRect() const {
    RECT rc = TextRect();
    // Measuring a fixed character gives a line height even when the field is empty.
    const int height = CTextMetrics::TextSize(L"|", TextFont()).cy;
    if (!m_bMultiLine) rc.top += (rc.bottom - rc.top - height) / 2;
    rc.bottom = rc.top + height;
    return rc;
}

POINT CRichEditUI::PosFromChar(int index) const {
    // Indexes outside the text are moved to its start or end.
    const int chars = std::clamp(index, 0, m_model.Length());
    return POINT{TextLeft() + TextWidth(chars), LineRect().top};
}

int CRichEditUI::CharFromPos(POINT pt) const {
    const int x = pt.x - TextLeft();
    int previous = 0;
    for (int chars = 1; chars <= m_model.Length(); ++chars) {
        const int width = TextWidth(chars);
        // Picks the nearer gap between characters. With widths of 10 and 20, x 13 lies 3 past the
        // first gap and 7 before the second, so the answer is 1; the exact middle goes to the
        // later gap. A point left of the text gives 0.
        if (x < width) return x - previous < width - x ? chars - 1 : chars;
        previous = width;
    }
    return m_model.Length();
}

UINT CRichEditUI::TextStyle() const {
    UINT style = m_bMultiLine ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
    if (m_bEndEllipsis) style |= DT_END_ELLIPSIS;
    if (m_bMultiLine || m_uTextAlign == DT_LEFT) return style;
    // A name wider than the field shows its start, as an edit scrolled to the left.
    const RECT rc = TextRect();
    // TextLeft puts text that is too wide at the left edge, so the alignment flag is dropped for
    // it here as well; otherwise caret and glyphs would drift apart.
    if (m_bEndEllipsis || TextWidth(m_model.Length()) <= rc.right - rc.left) style |= m_uTextAlign;
    return style;
}

void CRichEditUI::PaintSelectionAndCaret(HDC dc, bool afterText) {
    // PaintText calls this twice: before the text for the selection, whose fill would cover the
    // glyphs, and after it for the caret, which must lie on top. A selection and a caret are never
    // shown together.
    if (!IsFocused() || !m_bTextHost) return;
    long start = 0;
    long end = 0;
    m_model.GetSel(start, end);
    RECT line = LineRect();
    const RECT field = TextRect();
    if (!afterText && start != end) {
        // Cuts the selection to the field; one that lies wholly outside ends up with left not
        // below right and isn't drawn.
        line.left = std::max(PosFromChar(start).x, field.left);
        line.right = std::min(PosFromChar(end).x, field.right);
        if (line.left < line.right) CRenderEngine::DrawColor(dc, line, kSelectionColor);
    } else if (afterText && start == end) {
        line.left = PosFromChar(m_model.Caret()).x;
        line.right = line.left + 1;
        if (line.left >= field.left && line.right <= field.right) CRenderEngine::DrawColor(dc, line, kCaretColor);
    }
}

void CRichEditUI::PaintText(HDC dc) {
    PaintSelectionAndCaret(dc, false);
    // Only the text itself is skipped when empty, so a focused empty field still shows its caret.
    if (m_model.Length() > 0) {
        CRenderEngine::DrawText(dc, TextRect(), m_model.Text(), m_dwTextColor, m_iFont, TextStyle());
    }
    PaintSelectionAndCaret(dc, true);
}

}  // namespace DuiLib
