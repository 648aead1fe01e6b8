#pragma once
// CommonFileDialogTreeNode: one row of the folder picker's tree. It carries the row
// record, whether its children are loaded (expanded), whether the tree may select several
// rows, whether the row may be renamed in place and whether it is a folder just made by
// the create button. A click on the name of a selected renamable row starts editing;
// Return reports "return"; without multiple selection Shift and Ctrl never extend it.
#include "platform/duilib/UIRichEdit.h"
#include "ui/toolkit/CommonFileDialogNotify.h"
#include "ui/toolkit/ReportingTreeNode.h"

namespace Orvane {

class CommonFileDialogTreeNode : public ReportingTreeNode {
public:
    static constexpr const wchar_t* kNameControl = L"CommonFileDialogTreeViewItem_name";
    static constexpr const wchar_t* kExpandControl = L"CommonFileDialogTreeViewItem_expand";

    CommonFileDialogTreeNode() = default;
    ~CommonFileDialogTreeNode() override = default;
    LPVOID GetInterface(LPCTSTR name) override;

    void DoEvent(DuiLib::TEventUI& event) override;
    // Removes only the child nodes, one by one.
    void RemoveAll() override;
    bool IsExpanded() const override { return m_expanded; }

    const CommonFileDialogItemPtr& row() const { return m_row; }
    void setRow(const CommonFileDialogItemPtr& row) { m_row = row; }
    bool isLoaded() const { return m_expanded; }
    // Also turns the row's expand mark to "-" while its children show and "+" otherwise.
    void setLoaded(bool loaded);
    bool multipleSelection = false;
    bool renamable = false;
    bool newFolder = false;

    DuiLib::CRichEditUI* nameEdit();
    // The node's parent tree node, or null at the top level.
    CommonFileDialogTreeNode* parentRowNode() const;

private:
    bool onPress(DuiLib::TEventUI& event);
    void onReturnKey();

    CommonFileDialogItemPtr m_row;
    bool m_expanded = false;
};

}  // namespace Orvane
