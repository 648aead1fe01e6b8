#pragma once
// The message centre's page manager: the user's messages one page at a time, with view,
// download, save to my files and delete per message. A process singleton made by the main
// window's start-up; it outlives the main window. Interface thread only.
#include <string>

#include "platform/duilib/UIDefine.h"
#include "platform/duilib/UIManager.h"

class UserContext;

namespace Orvane {

class MsgFrame {
public:
    // Made on the first call with these arguments; later calls ignore them.
    static MsgFrame* getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager);
    virtual ~MsgFrame() = default;

    // (Re)opens the page on the first page of messages.
    virtual void init() = 0;
    // Runs the handler of the key ("msgFrame_" already cut off); unknown keys do nothing.
    virtual void executeFunc(const std::wstring& key, DuiLib::TNotifyUI& msg) = 0;
    virtual void reload() = 0;
    // Loads the first page again and scrolls to the top once the page has been opened.
    virtual void reloadIfShown() = 0;
    // Waits for the marking of listed messages as read; before the user context goes.
    virtual void waitForMarking() = 0;
};

}  // namespace Orvane
