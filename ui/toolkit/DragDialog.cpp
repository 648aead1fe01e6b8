#include "ui/toolkit/DragDialog.h"

#include <algorithm>

#include "platform/duilib/UIContainer.h"

namespace Orvane {

namespace {

// The control's rectangle relative to its container, moved down by dy: a floating "pos".
SIZE offsetIn(const DuiLib::CControlUI* control, const DuiLib::CControlUI* container, int dy) {
    const RECT& rc = control->GetPos();
    const RECT& base = container->GetPos();
    return SIZE{rc.left - base.left, rc.top - base.top + dy};
}

void placeFloating(DuiLib::CControlUI* copy, const DuiLib::CControlUI* like, const DuiLib::CControlUI* container,
                   int dy) {
    copy->SetFloat(true);
    copy->SetFixedXY(offsetIn(like, container, dy));
    copy->SetFixedWidth(like->GetWidth());
    copy->SetFixedHeight(like->GetHeight());
}

int shownRows(size_t rows) { return static_cast<int>(std::min<size_t>(rows, DragDialog::kMaxRows)); }

}  // namespace

bool DragDialog::show(HWND parent, const std::vector<DragDialogItem>& rows, POINT point) {
    m_parent = parent;
    m_point = point;
    m_rows = rows;
    if (rows.empty()) return false;
    if (!createPopup(parent, L"DragDialog")) return false;
    m_logo = m_pm.FindControl(L"Draglogo");
    m_text = m_pm.FindControl(L"DragText");
    m_nameText = m_pm.FindControl(L"NoveName");
    RECT rc{0, 0, 0, 0};
    ::GetWindowRect(m_hWnd, &rc);
    m_width = rc.right - rc.left;
    m_height = rc.bottom - rc.top + kRowHeight * (shownRows(rows.size()) - 1);
    moveToParentPoint(point, nullptr);
    return true;
}

void DragDialog::fillItems(const std::vector<DragDialogItem>& rows) {
    DuiLib::CControlUI* found = m_pm.FindControl(L"DragDialog");
    DuiLib::CContainerUI* container =
        found == nullptr ? nullptr : static_cast<DuiLib::CContainerUI*>(found->GetInterface(L"Container"));
    if (rows.empty() || container == nullptr || m_logo == nullptr || m_text == nullptr) return;
    m_pm.UpdateLayout();
    m_logo->SetBkImage(rows[0].iconPath.c_str());
    m_text->SetText(rows[0].itemName.c_str());
    for (int i = 1; i < shownRows(rows.size()); ++i) {
        auto* icon = new DuiLib::CLabelUI();
        placeFloating(icon, m_logo, container, kRowHeight * i);
        icon->SetBkImage(rows[i].iconPath.c_str());
        container->Add(icon);
        auto* text = new DuiLib::CLabelUI();
        placeFloating(text, m_text, container, kRowHeight * i);
        text->SetShowHtml(true);
        text->SetAttribute(L"endellipsis", L"true");
        text->SetText(rows[i].itemName.c_str());
        container->Add(text);
    }
}

void DragDialog::moveTo(int x, int y) {
    const SIZE size{m_width, m_height};
    moveToParentPoint(POINT{x, y}, &size);
    m_pm.Invalidate();
}

void DragDialog::setTransparency(int n) { m_pm.SetTransparent(255 - n); }

void DragDialog::setNameText(const std::wstring& text) {
    auto* name = m_nameText == nullptr ? nullptr : static_cast<DuiLib::CLabelUI*>(m_nameText->GetInterface(L"Label"));
    if (name == nullptr) return;
    name->SetShowHtml(true);
    name->SetAttribute(L"endellipsis", L"true");
    name->SetText(text.c_str());
}

}  // namespace Orvane
