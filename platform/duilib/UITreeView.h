#pragma once
// CTreeViewUI and CTreeNodeUI: a tree shown as a list. Every node is a row of the view in
// display order (a node, then its children, depth first); a node keeps its child nodes,
// its parent and its level. A node's row holds a horizontal box with the indent, the
// folder button (a check box: ticked while the node is expanded), a check box and the item
// button (an option showing the node's text and selection). Collapsing a node hides all
// its descendants; expanding shows the children, and theirs when they are expanded.
// Controls other than nodes added to a node go into its horizontal box.
// Interface thread only.
#include <vector>

#include "platform/duilib/UICheckBox.h"
#include "platform/duilib/UIHorizontalLayout.h"
#include "platform/duilib/UILabel.h"
#include "platform/duilib/UIList.h"
#include "platform/duilib/UIListContainerElement.h"
#include "platform/duilib/UIOption.h"

namespace DuiLib {

class CTreeViewUI;

class CTreeNodeUI : public CListContainerElementUI {
public:
    // Pixels of indent per level.
    static constexpr int kIndent = 16;

    explicit CTreeNodeUI(CTreeNodeUI* parent = nullptr);
    ~CTreeNodeUI() override;
    LPCTSTR GetClass() const override { return L"TreeNodeUI"; }
    LPVOID GetInterface(LPCTSTR name) override;

    // Child nodes go below this node (in the view too); other controls into the box.
    bool Add(CControlUI* control) override;
    bool AddAt(CControlUI* control, int index) override;
    bool Remove(CControlUI* control, bool doNotDestroy = false) override;

    bool AddChildNode(CTreeNodeUI* node);
    // Inserts before the child at index (at the end when index is past the last).
    bool AddChildNodeAt(CTreeNodeUI* node, int index);
    // Takes the node and its descendants out of the tree and the view (deleted unless kept).
    bool RemoveChildNode(CTreeNodeUI* node, bool doNotDestroy = false);
    int GetCountChild() const { return static_cast<int>(m_children.size()); }
    CTreeNodeUI* GetChildNode(int index) const;
    const std::vector<CTreeNodeUI*>& GetChildNodes() const { return m_children; }
    bool IsHasChild() const { return !m_children.empty(); }
    CTreeNodeUI* GetParentNode() const { return m_pParentNode; }
    void SetParentNode(CTreeNodeUI* parent);
    // 0 for a node without parent.
    int GetTreeLevel() const { return m_iLevel; }
    CTreeViewUI* GetTreeView() const { return m_pTreeView; }
    void SetTreeView(CTreeViewUI* view);
    // The last node shown under this one (itself without children).
    CTreeNodeUI* GetLastNode();
    // Depth-first: this node, then its descendants.
    void CollectSubtree(std::vector<CTreeNodeUI*>& out);

    bool IsExpanded() const override { return m_bExpanded; }
    bool Expand(bool expand = true) override;
    // Visible when the node itself is and every ancestor is expanded.
    bool IsShownInTree() const;

    bool Select(bool select = true, bool informOwner = true) override;
    void SetItemText(LPCTSTR text);
    CDuiString GetItemText() const;

    CHorizontalLayoutUI* GetTreeNodeHoriznotal() const { return m_pHoriz; }
    CCheckBoxUI* GetFolderButton() const { return m_pFolderButton; }
    CCheckBoxUI* GetCheckBox() const { return m_pCheckBox; }
    COptionUI* GetItemButton() const { return m_pItemButton; }
    void SetVisibleFolderBtn(bool visible);
    void SetVisibleCheckBtn(bool visible);

    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;

protected:
    // Shows or hides the descendants after an expand or a new child.
    void ApplyExpandState();
    void UpdateIndent();

    CTreeNodeUI* m_pParentNode = nullptr;
    CTreeViewUI* m_pTreeView = nullptr;
    std::vector<CTreeNodeUI*> m_children;
    int m_iLevel = 0;
    bool m_bExpanded = true;
    CHorizontalLayoutUI* m_pHoriz;
    CLabelUI* m_pIndent;
    CCheckBoxUI* m_pFolderButton;
    CCheckBoxUI* m_pCheckBox;
    COptionUI* m_pItemButton;
};

class CTreeViewUI : public CListUI {
public:
    LPCTSTR GetClass() const override { return L"TreeViewUI"; }
    LPVOID GetInterface(LPCTSTR name) override;

    // A node comes with its descendants, in display order.
    bool Add(CControlUI* control) override;
    bool AddAt(CControlUI* control, int index) override;
    bool Remove(CControlUI* control, bool doNotDestroy = false) override;
    bool RemoveAt(int index, bool doNotDestroy = false) override;

    // Puts a node's subtree into the view right after after (at the end for null).
    bool InsertSubtree(CTreeNodeUI* node, CTreeNodeUI* after);
    // Takes a node's subtree out of the view, deepest rows first.
    bool RemoveSubtree(CTreeNodeUI* node, bool doNotDestroy);
    bool SetItemExpand(bool expand, CTreeNodeUI* node);
    bool IsVisibleFolderBtn() const { return m_bVisibleFolderBtn; }
    bool IsVisibleCheckBtn() const { return m_bVisibleCheckBtn; }

    void SetAttribute(LPCTSTR name, LPCTSTR value) override;

private:
    bool m_bVisibleFolderBtn = true;
    bool m_bVisibleCheckBtn = false;
};

}  // namespace DuiLib
