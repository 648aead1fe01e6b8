#pragma once
// UploadFrameTreeNode: a tree node that carries a FILE_DIR_INFO, for folder trees built
// from skin XML. It never reports itself expanded. A double click reports "itemdbclick"
// and selects it; Return activates it and reports "return".
#include <string>

#include "foundation/FileRecords.h"
#include "ui/toolkit/ReportingTreeNode.h"

namespace Orvane {

class UploadFrameTreeNode : public ReportingTreeNode {
public:
    LPVOID GetInterface(LPCTSTR name) override;
    bool IsExpanded() const override { return m_expandedAnswer; }
    void DoEvent(DuiLib::TEventUI& event) override;

    FILE_DIR_INFO& node() { return m_node; }

private:
    FILE_DIR_INFO m_node;
    void* m_pointer = nullptr;
    std::wstring m_text;
    int m_number = 0;
    bool m_firstFlag = false;
    bool m_expandedAnswer = false;
    bool m_thirdFlag = true;
};

}  // namespace Orvane
