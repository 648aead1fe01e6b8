#pragma once
// Stand-in of the message centre's manager, with the operations the main window calls,
// until the message centre is built. A process singleton that outlives the main window.
// Interface thread only.
#include <string>

#include "platform/duilib/UIDefine.h"
#include "platform/duilib/UIManager.h"

class UserContext;

namespace Orvane {

class MsgFrame {
public:
    static MsgFrame* getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager);
    virtual ~MsgFrame();

    virtual void init() = 0;
    virtual void executeFunc(const std::wstring& key, DuiLib::TNotifyUI& msg) = 0;
};

}  // namespace Orvane
