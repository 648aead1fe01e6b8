#pragma once
// The tree nodes of the program's folder trees (backup and upload): a double click on an
// enabled node reports "itemdbclick" and selects it, focus only sets the node's flag, and a
// mouse event of a node with the mouse off goes to its owner.
#include "platform/duilib/UITreeView.h"

namespace Orvane {

class ReportingTreeNode : public DuiLib::CTreeNodeUI {
protected:
    // True when the event was one of those above and is handled.
    bool handleNodeEvent(DuiLib::TEventUI& event);
};

}  // namespace Orvane
