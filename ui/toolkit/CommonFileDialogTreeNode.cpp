/*
 * Turns presses and Return on a tree row into selection, in-place name editing and a notification.
 * DoEvent gives handleNodeEvent the first say, then onPress or onReturnKey, and what none of them
 * takes ends in CTreeNodeUI. The name edit and the expand mark are looked up by control name, and
 * a row without them skips that step.
 */
#include "ui/toolkit/CommonFileDialogTreeNode.h"

#include "platform/duilib/UIManager.h"
#include "platform/duilib/UIServices.h"

namespace Orvane {

LPVOID CommonFileDialogTreeNode::GetInterface(LPCTSTR name) {
    // Callers get a bare pointer, so they must cast it back to exactly this class, as
    // parentRowNode does.
    if (name != nullptr && std::wstring(name) == L"CommonFileDialogTreeNode") return this;
    return ReportingTreeNode::GetInterface(name);
}

DuiLib::CRichEditUI* CommonFileDialogTreeNode::nameEdit() {
    DuiLib::CControlUI* found = FindSubControl(kNameControl);
    return found == nullptr ? nullptr : static_cast<DuiLib::CRichEditUI*>(found->GetInterface(L"RichEdit"));
}

CommonFileDialogTreeNode* CommonFileDialogTreeNode::parentRowNode() const {
    DuiLib::CTreeNodeUI* parent = GetParentNode();
    return parent == nullptr ? nullptr
                             : static_cast<CommonFileDialogTreeNode*>(parent->GetInterface(L"CommonFileDialogTreeNode"));
}

void CommonFileDialogTreeNode::setLoaded(bool loaded) {
    // Set before the base call, so IsExpanded already gives the new answer while Expand runs.
    m_expanded = loaded;
    CTreeNodeUI::Expand(loaded);
    if (DuiLib::CControlUI* mark = FindSubControl(kExpandControl)) mark->SetText(loaded ? L"-" : L"+");
}

void CommonFileDialogTreeNode::RemoveAll() {
    while (GetCountChild() > 0) RemoveChildNode(GetChildNode(GetCountChild() - 1));
}

// True means the press is used up and DoEvent stops there; false lets it go on to CTreeNodeUI.
bool CommonFileDialogTreeNode::onPress(DuiLib::TEventUI& event) {
    if (!renamable) return false;
    const bool modifier = DuiLib::keyboard::isKeyDown(VK_SHIFT) || DuiLib::keyboard::isKeyDown(VK_CONTROL);
    if (!IsSelected()) {
        DuiLib::CTreeViewUI* tree = GetTreeView();
        if (tree != nullptr && tree->GetCurSel() >= 0) {
            DuiLib::CControlUI* current = tree->GetItemAt(tree->GetCurSel());
            auto* item = current == nullptr ? nullptr : static_cast<DuiLib::IListItemUI*>(current->GetInterface(L"ListItem"));
            if (item != nullptr) item->Select(false);
        }
        Select(true);
        return false;  // the tree node reports the click
    }
    if (modifier) return true;  // dropped: a selected name row never extends the selection
    DuiLib::CRichEditUI* edit = nameEdit();
    if (edit == nullptr) return false;
    const RECT& rc = edit->GetPos();
    // Right and bottom edges are exclusive: with left 10 and right 50, x = 49 is inside and x = 50
    // is not.
    const bool inside = event.ptMouse.x >= rc.left && event.ptMouse.x < rc.right && event.ptMouse.y >= rc.top &&
                        event.ptMouse.y < rc.bottom;
    if (inside && !edit->IsFocused()) {
        edit->SetMouseEnabled(true);
        edit->SetFocus();
        return true;
    }
    if (!inside) edit->SetMouseEnabled(false);
    return false;
}

void CommonFileDialogTreeNode::onReturnKey() {
    Activate();
    Invalidate();
    SetMouseChildEnabled(false);
    // Focus moves to the row before "return" is sent.
    SetFocus();
    if (m_pManager != nullptr) m_pManager->SendNotify(this, DUI_MSGTYPE_RETURN);
}

void CommonFileDialogTreeNode::DoEvent(DuiLib::TEventUI& event) {
    if (handleNodeEvent(event)) return;
    if (event.Type == DuiLib::UIEVENT_BUTTONDOWN && onPress(event)) return;
    if (event.Type == DuiLib::UIEVENT_KEYDOWN && event.chKey == VK_RETURN && IsEnabled()) {
        onReturnKey();
        return;
    }
    // Cleared only after onPress has read the modifiers, so its own check still sees them.
    if (!multipleSelection) {
        DuiLib::keyboard::setKeyDown(VK_SHIFT, false);
        DuiLib::keyboard::setKeyDown(VK_CONTROL, false);
    }
    CTreeNodeUI::DoEvent(event);
}

}  // namespace Orvane
