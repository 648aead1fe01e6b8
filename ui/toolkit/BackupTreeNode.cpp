#include "ui/toolkit/BackupTreeNode.h"

#include <cwchar>

#include "platform/duilib/UIManager.h"

namespace Orvane {

LPVOID BackupTreeNode::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"BackupTreeNode") == 0) return static_cast<BackupTreeNode*>(this);
    return CTreeNodeUI::GetInterface(name);
}

void BackupTreeNode::DoEvent(DuiLib::TEventUI& event) {
    if (!handleNodeEvent(event)) CTreeNodeUI::DoEvent(event);
}

}  // namespace Orvane
