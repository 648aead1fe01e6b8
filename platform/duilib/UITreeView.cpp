/*
 * Shows a tree as a flat list: each node is a list row, and a node's descendants follow it
 * directly in depth-first order. Nodes hold the hierarchy in m_children and the parent pointer,
 * while the view holds the rows, so adding or removing a child node updates both sides.
 * CTreeNodeUI changes its links first and then calls InsertSubtree or RemoveSubtree on the view,
 * if it has one. Collapsing a node removes no rows; it only hides those of its descendants.
 */
#include "platform/duilib/UITreeView.h"

#include <algorithm>
#include <cwchar>

#include "platform/duilib/UIManager.h"

namespace DuiLib {

namespace {

// The cast from a void pointer is valid because CTreeNodeUI::GetInterface converts to CTreeNodeUI*
// before returning; the two must keep naming the same type.
CTreeNodeUI* asNode(CControlUI* control) {
    return control == nullptr ? nullptr : static_cast<CTreeNodeUI*>(control->GetInterface(L"TreeNode"));
}

}  // namespace

CTreeNodeUI::CTreeNodeUI(CTreeNodeUI* parent)
    : m_pHoriz(new CHorizontalLayoutUI()),
      m_pIndent(new CLabelUI()),
      m_pFolderButton(new CCheckBoxUI()),
      m_pCheckBox(new CCheckBoxUI()),
      m_pItemButton(new COptionUI()) {
    m_pHoriz->SetMouseEnabled(false);
    m_pIndent->SetMouseEnabled(false);
    m_pItemButton->SetMouseEnabled(false);
    m_pFolderButton->SetFixedWidth(kIndent);
    m_pCheckBox->SetFixedWidth(kIndent);
    m_pCheckBox->SetVisible(false);
    m_pFolderButton->SetCheck(true, false);
    m_pFolderButton->OnNotify += [this](void* param) {
        TNotifyUI* msg = static_cast<TNotifyUI*>(param);
        if (msg->sType == DUI_MSGTYPE_SELECTCHANGED) Expand(m_pFolderButton->GetCheck());
        return true;
    };
    m_pHoriz->Add(m_pIndent);
    m_pHoriz->Add(m_pFolderButton);
    m_pHoriz->Add(m_pCheckBox);
    m_pHoriz->Add(m_pItemButton);
    // The base method is called by name because this class's own AddAt would pass the strip to
    // m_pHoriz, that is, to itself.
    CContainerUI::AddAt(m_pHoriz, 0);
    UpdateIndent();
    // Linking comes last: it reaches UpdateIndent and possibly the view, which need the row's
    // controls to exist.
    if (parent != nullptr) parent->AddChildNode(this);
}

CTreeNodeUI::~CTreeNodeUI() {
    // Nodes in a view are rows of the view, which deletes them; outside one a node owns
    // its children.
    if (m_pTreeView != nullptr) return;
    for (CTreeNodeUI* child : m_children) delete child;
}

LPVOID CTreeNodeUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"TreeNode") == 0) return static_cast<CTreeNodeUI*>(this);
    return CListContainerElementUI::GetInterface(name);
}

// Nodes become children in the tree; other controls go into this row's horizontal strip. AddAt and
// Remove divide them the same way.
bool CTreeNodeUI::Add(CControlUI* control) {
    if (CTreeNodeUI* node = asNode(control)) return AddChildNode(node);
    return m_pHoriz->Add(control);
}

bool CTreeNodeUI::AddAt(CControlUI* control, int index) {
    if (CTreeNodeUI* node = asNode(control)) return AddChildNodeAt(node, index);
    return m_pHoriz->AddAt(control, index);
}

bool CTreeNodeUI::Remove(CControlUI* control, bool doNotDestroy) {
    if (CTreeNodeUI* node = asNode(control)) return RemoveChildNode(node, doNotDestroy);
    return m_pHoriz->Remove(control, doNotDestroy);
}

bool CTreeNodeUI::AddChildNode(CTreeNodeUI* node) { return AddChildNodeAt(node, GetCountChild()); }

bool CTreeNodeUI::AddChildNodeAt(CTreeNodeUI* node, int index) {
    // A node that already has a parent is refused, so it must be removed from there before it can
    // move.
    if (node == nullptr || node == this || node->GetParentNode() != nullptr) return false;
    index = std::max(0, std::min(index, GetCountChild()));
    node->SetParentNode(this);
    m_children.insert(m_children.begin() + index, node);
    if (m_pTreeView != nullptr) {
        // The new row goes below the whole subtree of the previous sibling. If child B has
        // children B1 and B2, a node inserted right after B follows B2's row, not B's.
        CTreeNodeUI* after = index == 0 ? this : m_children[index - 1]->GetLastNode();
        m_pTreeView->InsertSubtree(node, after);
    }
    ApplyExpandState();
    return true;
}

bool CTreeNodeUI::RemoveChildNode(CTreeNodeUI* node, bool doNotDestroy) {
    auto it = std::find(m_children.begin(), m_children.end(), node);
    if (it == m_children.end()) return false;
    // The link is cut before the rows go, so m_children never keeps a pointer to a deleted node.
    // Only direct children are found here.
    m_children.erase(it);
    node->SetParentNode(nullptr);
    if (m_pTreeView != nullptr) return m_pTreeView->RemoveSubtree(node, doNotDestroy);
    if (!doNotDestroy) delete node;
    return true;
}

CTreeNodeUI* CTreeNodeUI::GetChildNode(int index) const {
    if (index < 0 || index >= GetCountChild()) return nullptr;
    return m_children[index];
}

// Levels are derived from the parent, so the whole subtree is renumbered: a node put under a level
// 1 parent gets level 2, and its children level 3.
void CTreeNodeUI::SetParentNode(CTreeNodeUI* parent) {
    m_pParentNode = parent;
    m_iLevel = parent == nullptr ? 0 : parent->GetTreeLevel() + 1;
    UpdateIndent();
    for (CTreeNodeUI* child : m_children) child->SetParentNode(this);
}

void CTreeNodeUI::SetTreeView(CTreeViewUI* view) {
    m_pTreeView = view;
    for (CTreeNodeUI* child : m_children) child->SetTreeView(view);
}

CTreeNodeUI* CTreeNodeUI::GetLastNode() { return m_children.empty() ? this : m_children.back()->GetLastNode(); }

// A parent is listed before its children, which is the row order AddAt relies on; RemoveSubtree
// walks the same list backwards.
void CTreeNodeUI::CollectSubtree(std::vector<CTreeNodeUI*>& out) {
    out.push_back(this);
    for (CTreeNodeUI* child : m_children) child->CollectSubtree(out);
}

bool CTreeNodeUI::Expand(bool expand) {
    m_bExpanded = expand;
    m_pFolderButton->SetCheck(expand, false);
    ApplyExpandState();
    NeedParentUpdate();
    return true;
}

// Every ancestor must be expanded; one collapsed node higher up is enough to hide this one.
bool CTreeNodeUI::IsShownInTree() const {
    if (!m_bVisible) return false;
    for (CTreeNodeUI* up = m_pParentNode; up != nullptr; up = up->GetParentNode()) {
        if (!up->m_bExpanded) return false;
    }
    return true;
}

void CTreeNodeUI::ApplyExpandState() {
    for (CTreeNodeUI* child : m_children) {
        // The child's visibility is set before recursing, since its own call reads it. m_bExpanded
        // of the child is left alone, so reopening this node brings back the earlier state of the
        // levels below.
        child->SetVisible(m_bExpanded && m_bVisible);
        child->ApplyExpandState();
    }
}

void CTreeNodeUI::UpdateIndent() {
    m_pIndent->SetFixedWidth(m_iLevel * kIndent);
    m_pIndent->SetVisible(m_iLevel > 0);
}

bool CTreeNodeUI::Select(bool select, bool informOwner) {
    const bool done = CListContainerElementUI::Select(select, informOwner);
    // The button copies m_bSelected rather than the argument, so it shows the state the base class
    // settled on.
    m_pItemButton->Selected(m_bSelected, false);
    return done;
}

void CTreeNodeUI::SetItemText(LPCTSTR text) { m_pItemButton->SetText(text); }

CDuiString CTreeNodeUI::GetItemText() const { return m_pItemButton->GetText(); }

void CTreeNodeUI::SetVisibleFolderBtn(bool visible) { m_pFolderButton->SetVisible(visible); }

void CTreeNodeUI::SetVisibleCheckBtn(bool visible) { m_pCheckBox->SetVisible(visible); }

void CTreeNodeUI::DoEvent(TEventUI& event) {
    if (event.Type == UIEVENT_DBLCLICK && IsMouseEnabled()) {
        // The notification needs an enabled row and a manager, but the double click ends here
        // either way and does not reach the base class.
        if (IsEnabled() && m_pManager != nullptr) m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMDBCLICK);
        Invalidate();
        return;
    }
    CListContainerElementUI::DoEvent(event);
}

void CTreeNodeUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    const std::wstring n = name == nullptr ? L"" : name;
    if (value == nullptr) value = L"";
    bool taken = true;
    if (n == L"text" || n == L"itemtext") {
        SetItemText(value);
    } else if (n == L"expand") {
        Expand(ParseBool(value));
    } else if (n == L"folderattr") {
        m_pFolderButton->ApplyAttributeList(value);
    } else if (n == L"checkboxattr") {
        m_pCheckBox->ApplyAttributeList(value);
    } else if (n == L"itemattr") {
        m_pItemButton->ApplyAttributeList(value);
    } else if (n == L"horizattr") {
        m_pHoriz->ApplyAttributeList(value);
    } else if (n == L"dotlineattr") {
        m_pIndent->ApplyAttributeList(value);
    } else if (n == L"visiblefolderbtn") {
        SetVisibleFolderBtn(ParseBool(value));
    } else if (n == L"visiblecheckbtn") {
        SetVisibleCheckBtn(ParseBool(value));
    } else {
        taken = false;
    }
    if (!RememberIfTaken(taken, name, value)) CListContainerElementUI::SetAttribute(name, value);
}

LPVOID CTreeViewUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"TreeView") == 0) return static_cast<CTreeViewUI*>(this);
    return CListUI::GetInterface(name);
}

bool CTreeViewUI::Add(CControlUI* control) {
    if (CTreeNodeUI* node = asNode(control)) return InsertSubtree(node, nullptr);
    return CListUI::Add(control);
}

// For a node, index is a row position, and its subtree takes consecutive rows: three nodes
// inserted at 4 occupy 4, 5 and 6. The view's button settings replace those of each inserted node.
bool CTreeViewUI::AddAt(CControlUI* control, int index) {
    CTreeNodeUI* node = asNode(control);
    if (node == nullptr) return CListUI::AddAt(control, index);
    if (index < 0 || index > GetCount()) return false;
    std::vector<CTreeNodeUI*> subtree;
    node->CollectSubtree(subtree);
    for (CTreeNodeUI* each : subtree) {
        each->SetTreeView(this);
        each->SetVisibleFolderBtn(m_bVisibleFolderBtn);
        each->SetVisibleCheckBtn(m_bVisibleCheckBtn);
        if (!CListUI::AddAt(each, index++)) return false;
    }
    return true;
}

bool CTreeViewUI::InsertSubtree(CTreeNodeUI* node, CTreeNodeUI* after) {
    const int at = after == nullptr ? -1 : GetItemIndex(after);
    // With no preceding node, or one that is not in this view, the subtree is appended at the end.
    return AddAt(node, at < 0 ? GetCount() : at + 1);
}

bool CTreeViewUI::RemoveSubtree(CTreeNodeUI* node, bool doNotDestroy) {
    std::vector<CTreeNodeUI*> subtree;
    node->CollectSubtree(subtree);
    // Kept nodes leave the view, so their destructor again deletes their children. Nodes being
    // destroyed keep the view pointer, which stops the destructor from deleting children that this
    // loop removes as rows themselves.
    if (doNotDestroy) node->SetTreeView(nullptr);
    bool done = true;
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        const int index = GetItemIndex(*it);
        // done is tested last so that one failed removal does not stop the others from being
        // tried. The index is looked up anew each time because removals shift rows, and the base
        // RemoveAt is named because the override would lead back here.
        done = index >= 0 && CListUI::RemoveAt(index, doNotDestroy) && done;
    }
    return done;
}

bool CTreeViewUI::Remove(CControlUI* control, bool doNotDestroy) {
    CTreeNodeUI* node = asNode(control);
    if (node == nullptr) return CListUI::Remove(control, doNotDestroy);
    if (GetItemIndex(node) < 0) return false;
    // Going through the parent also clears its m_children entry; RemoveChildNode then calls
    // RemoveSubtree for the rows.
    if (node->GetParentNode() != nullptr) return node->GetParentNode()->RemoveChildNode(node, doNotDestroy);
    return RemoveSubtree(node, doNotDestroy);
}

// On a node's row this takes out its descendants' rows too, so the count can drop by more than
// one.
bool CTreeViewUI::RemoveAt(int index, bool doNotDestroy) {
    CControlUI* control = GetItemAt(index);
    if (control == nullptr) return false;
    return Remove(control, doNotDestroy);
}

bool CTreeViewUI::SetItemExpand(bool expand, CTreeNodeUI* node) {
    // A null node means every node in the view. Expanding changes visibility and not the row
    // count, so the index stays valid during the loop.
    if (node == nullptr) {
        for (int i = 0; i < GetCount(); ++i) {
            if (CTreeNodeUI* each = asNode(GetItemAt(i))) each->Expand(expand);
        }
        return true;
    }
    return node->Expand(expand);
}

void CTreeViewUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    const std::wstring n = name == nullptr ? L"" : name;
    bool taken = true;
    if (n == L"visiblefolderbtn") {
        // The flag is applied when AddAt inserts nodes; rows already in the view keep their
        // buttons as they are.
        m_bVisibleFolderBtn = ParseBool(value);
    } else if (n == L"visiblecheckbtn") {
        m_bVisibleCheckBtn = ParseBool(value);
    } else {
        taken = false;
    }
    if (!RememberIfTaken(taken, name, value)) CListUI::SetAttribute(name, value);
}

}  // namespace DuiLib
