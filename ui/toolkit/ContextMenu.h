#pragma once
// Opens a control's context menu (its "menuxml" skin) from a click on it, as a right click
// would: context menus are switched on for the one event raised at the click's point and
// off again, so the control's own right clicks open nothing. Interface thread only.
#include "platform/duilib/UIDefine.h"

namespace Orvane {

// The sender of msg opens its menu at msg's point; nothing without a sender.
void openContextMenuOf(const DuiLib::TNotifyUI& msg);

}  // namespace Orvane
