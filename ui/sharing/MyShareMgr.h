#pragma once
// The my-shares page: what the user shares with others (first tab) and the items that have
// share links (second tab). Created once per process by getInstance (later calls ignore
// their arguments) and deleted by the main window. Interface thread only.
#include <string>

#include "platform/duilib/UIDefine.h"
#include "platform/duilib/UIManager.h"

class UserContext;

namespace Orvane {

class MyShareMgr {
public:
    static MyShareMgr* getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager);
    virtual ~MyShareMgr();

    virtual void init() = 0;
    virtual void executeFunc(const std::wstring& key, DuiLib::TNotifyUI& msg) = 0;
    virtual void refreshCurList() = 0;
    virtual bool updateThumbnail(const std::string& key) = 0;
    virtual void refresh() = 0;
};

}  // namespace Orvane
