#pragma once
// The menus of buttons: a button that owns a menu skin ("menuxml") opens it at the point of
// one of its notifications; the menu's items come back as the button's "menuadded" and
// "menuitemclick". Interface thread only.
#include "platform/duilib/UIDefine.h"

namespace Orvane {

// Opens the sender's context menu at the notification's point, with context menus turned on
// for that one event.
void showButtonMenu(const DuiLib::TNotifyUI& msg);

}  // namespace Orvane
