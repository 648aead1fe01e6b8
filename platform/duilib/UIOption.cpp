/*
 * Keeps a button's selected state in step with the option groups held by its paint manager, and
 * paints the selected look. Clicks arrive through Activate and the "selected" attribute through
 * SetAttribute; both end in Selected, which updates the flag and the state bit, clears the other
 * members of the group and sends the notification. The manager's group list holds plain pointers,
 * so an option has to leave its list before its name, its manager or its lifetime ends.
 */
#include "platform/duilib/UIOption.h"

#include <cwchar>

#include "platform/duilib/UIManager.h"

namespace DuiLib {

COptionUI::~COptionUI() {
    if (!m_sGroupName.IsEmpty() && m_pManager != nullptr) m_pManager->RemoveOptionGroup(m_sGroupName, this);
}

LPVOID COptionUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"Option") == 0) return this;
    return CButtonUI::GetInterface(name);
}

void COptionUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
    // Must run before the base class changes m_pManager, because the old manager's list can't be
    // reached afterwards.
    if (m_pManager != nullptr && m_pManager != manager && !m_sGroupName.IsEmpty()) {
        m_pManager->RemoveOptionGroup(m_sGroupName, this);
    }
    CButtonUI::SetManager(manager, parent, init);
    // A group name set while there was no manager was only stored by SetGroup; this is where it
    // gets registered.
    if (init && !m_sGroupName.IsEmpty() && m_pManager != nullptr) m_pManager->AddOptionGroup(m_sGroupName, this);
}

void COptionUI::SetGroup(LPCTSTR group) {
    const CDuiString next(group);
    if (next == m_sGroupName) return;
    if (!m_sGroupName.IsEmpty() && m_pManager != nullptr) m_pManager->RemoveOptionGroup(m_sGroupName, this);
    m_sGroupName = next;
    if (!m_sGroupName.IsEmpty() && m_pManager != nullptr) m_pManager->AddOptionGroup(m_sGroupName, this);
    Selected(m_bSelected, false);
}

void COptionUI::Selected(bool selected, bool sendNotify) {
    // Clearing the others calls back into Selected on each of them, but an option being cleared
    // fails the m_bSelected test below, so the calls go one level deep.
    if (m_bSelected == selected) return;
    m_bSelected = selected;
    if (m_bSelected) {
        m_uButtonState |= UISTATE_SELECTED;
    } else {
        m_uButtonState &= ~UISTATE_SELECTED;
    }
    if (m_pManager != nullptr) {
        if (m_sGroupName.IsEmpty()) {
            if (sendNotify) m_pManager->SendNotify(this, DUI_MSGTYPE_SELECTCHANGED);
        } else if (m_bSelected) {
            // In a group only the newly selected option reports; the others go quietly.
            CStdPtrArray* group = m_pManager->GetOptionGroup(m_sGroupName);
            for (int i = 0; group != nullptr && i < group->GetSize(); ++i) {
                COptionUI* other = static_cast<COptionUI*>(group->GetAt(i));
                if (other != this) other->Selected(false, sendNotify);
            }
            if (sendNotify) m_pManager->SendNotify(this, DUI_MSGTYPE_SELECTCHANGED);
        }
    }
    Invalidate();
}

bool COptionUI::Activate() {
    if (!CButtonUI::Activate()) return false;
    // A click can select a grouped option but not clear it; on the one already selected, Selected
    // returns at once and nothing is sent. An option without a group toggles.
    if (!m_sGroupName.IsEmpty()) {
        Selected(true);
    } else {
        Selected(!m_bSelected);
    }
    return true;
}

void COptionUI::SetEnabled(bool enable) {
    CControlUI::SetEnabled(enable);
    // Drops hot, pushed and other passing states but keeps the selected bit in line with
    // m_bSelected.
    if (!IsEnabled()) m_uButtonState = m_bSelected ? UISTATE_SELECTED : 0;
}

SIZE COptionUI::EstimateSize(SIZE available) { return CButtonUI::EstimateSize(available); }

void COptionUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    const std::wstring n = name == nullptr ? L"" : name;
    DWORD color = 0;
    bool handled = true;
    if (n == L"group") {
        SetGroup(value);
    } else if (n == L"selected") {
        Selected(ParseBool(value), false);
    } else if (n == L"selectedimage") {
        SetSelectedImage(value);
    } else if (n == L"selectedhotimage") {
        m_sSelectedHotImage = value;
    } else if (n == L"foreimage") {
        m_sForeImage = value;
    } else if (n == L"selectedbkcolor") {
        if (ParseColor(value, color)) SetSelectedBkColor(color);
    } else if (n == L"selectedtextcolor") {
        if (ParseColor(value, color)) SetSelectedTextColor(color);
    } else {
        handled = false;
    }
    if (!RememberIfTaken(handled, name, value)) CButtonUI::SetAttribute(name, value);
}

void COptionUI::PaintStatusImage(HDC dc) {
    if (m_bSelected) {
        if (m_dwSelectedBkColor != 0) CRenderEngine::DrawColor(dc, m_rcPaint, GetAdjustColor(m_dwSelectedBkColor));
        // The hot image is tried first, then the selected one, then the plain button look. Either
        // early return also skips the foreground image.
        if ((m_uButtonState & UISTATE_HOT) != 0 && DrawImage(dc, m_sSelectedHotImage)) return;
        if (DrawImage(dc, m_sSelectedImage)) return;
    }
    CButtonUI::PaintStatusImage(dc);
    DrawImage(dc, m_sForeImage);
}

void COptionUI::PaintText(HDC dc) {
    if (!m_bSelected || m_dwSelectedTextColor == 0) {
        CButtonUI::PaintText(dc);
        return;
    }
    // The label painter is given the selected colour through m_dwTextColor, so the normal colour
    // has to be put back after the call.
    const DWORD normal = m_dwTextColor;
    m_dwTextColor = m_dwSelectedTextColor;
    CLabelUI::PaintText(dc);
    m_dwTextColor = normal;
}

}  // namespace DuiLib
