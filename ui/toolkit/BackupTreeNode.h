#pragma once
// BackupTreeNode: a node of the tree that chooses the folders of the whole-machine backup.
// It holds the picker item of its folder and answers the kit as an ordinary tree node
// ("TreeNodeUI"); whether it reports itself expanded is the dialog's to set.
#include <memory>
#include <string>

#include "ui/toolkit/ReportingTreeNode.h"
#include "ui/toolkit/CommonFileDialogItem.h"

namespace Orvane {

// What each node of the backup tree keeps: its folder's picker item, its level (0 the
// computer, 1 a drive, 2 and more folders), whether its children were listed and the path
// of the node a preloaded record belongs under.
struct BackupTreeNodeData {
    std::shared_ptr<st_CommonFileDialogItem> item = std::make_shared<st_CommonFileDialogItem>();
    int32_t level = 0;
    bool childrenListed = false;
    std::wstring parentPath;
};

class BackupTreeNode : public ReportingTreeNode {
public:
    LPCTSTR GetClass() const override { return L"TreeNodeUI"; }
    LPVOID GetInterface(LPCTSTR name) override;
    bool IsExpanded() const override { return m_expandedAnswer; }
    void setExpandedAnswer(bool expanded) { m_expandedAnswer = expanded; }
    BackupTreeNodeData& data() { return m_data; }
    void DoEvent(DuiLib::TEventUI& event) override;

private:
    BackupTreeNodeData m_data;
    bool m_expandedAnswer = false;
};

}  // namespace Orvane
