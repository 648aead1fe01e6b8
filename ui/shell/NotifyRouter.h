#pragma once
// Routing of the main window's notifications to the page whose prefix starts the control's
// name. The routing key is the name, "_" and the type; the page gets it without its prefix.
// Prefixes are tried in the table's order and match only at the front of the name (no skin
// name carries one anywhere else). Interface thread only.
#include <string>

#include "platform/duilib/UIDefine.h"
#include "ui/shell/ShellPages.h"

namespace Orvane {

enum class RoutedPage { None, LeftRegion, MyFile, Share2Me, TransTask, MyShare, TeamSpace, MsgFrame, FullBackup };

struct Route {
    RoutedPage page = RoutedPage::None;
    std::wstring key;  // the routing key less the page prefix
};

// Where a notification of that control name and type goes.
Route routeOf(const std::wstring& controlName, const std::wstring& type);

// Hands the notification to its page's executeFunc; false when no prefix matched or the
// page does not exist.
bool deliverRoute(const ShellPages& pages, const Route& route, DuiLib::TNotifyUI& msg);

}  // namespace Orvane
