/*
 * Extends the label with links found in its markup. SetText rebuilds the list of link targets, and
 * that list then decides whether the control asks for cursor events and whether a click is
 * reported as a link.
 */
#include "platform/duilib/UIText.h"

#include <cwchar>

#include "platform/duilib/UIManager.h"

namespace DuiLib {

CTextUI::CTextUI() { m_uTextStyle = DT_WORDBREAK; }

LPVOID CTextUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"Text") == 0) return this;
    return CLabelUI::GetInterface(name);
}

UINT CTextUI::GetControlFlags() const { return IsEnabled() && !m_links.empty() ? UIFLAG_SETCURSOR : 0; }

const CDuiString* CTextUI::GetLinkContent(int index) {
    if (index < 0 || index >= static_cast<int>(m_links.size())) return nullptr;
    // Points into m_links, so it is valid only until the next SetText.
    return &m_links[index];
}

void CTextUI::SetText(LPCTSTR text) {
    CLabelUI::SetText(text);
    m_links.clear();
    const std::wstring s = m_sText.str();
    size_t pos = 0;
    while ((pos = s.find(L"{a", pos)) != std::wstring::npos) {
        const size_t close = s.find(L'}', pos);
        // An unclosed tag ends the search; links found before it are kept.
        if (close == std::wstring::npos) break;
        // For "{a page}" the brace is at 0 and the close at 7, so five characters from 2 give "
        // page", trimmed below to "page".
        std::wstring target = s.substr(pos + 2, close - pos - 2);
        while (!target.empty() && target.front() == L' ') target.erase(target.begin());
        m_links.emplace_back(target);
        pos = close;
    }
}

void CTextUI::DoEvent(TEventUI& event) {
    // A click on a text with links reports the first link (no glyph hit test here).
    if (event.Type == UIEVENT_BUTTONUP && IsEnabled() && !m_links.empty() && m_pManager != nullptr &&
        PtInRect(m_rcItem, event.ptMouse)) {
        m_pManager->SendNotify(this, DUI_MSGTYPE_LINK, 0, 0);
        return;
    }
    CLabelUI::DoEvent(event);
}

}  // namespace DuiLib
