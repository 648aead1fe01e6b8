#pragma once
// The backup panel over the main window's controls "fullBackup_*". It reads the engine's
// live record only through the engine's consistent snapshot, since the engine's threads
// write it meanwhile. Interface thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "backup/storage/VaultineTaskInfo.h"
#include "ui/transfers/FullBackUpMgr.h"

class VaultineMgr;

namespace Orvane {

class CRoundGifUI;

class FullBackUpMgrImpl : public FullBackUpMgr {
public:
    // The context's engine is built here (VaultineMgr::getInstance) and released by the
    // destructor.
    FullBackUpMgrImpl(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager);
    ~FullBackUpMgrImpl() override;
    FullBackUpMgrImpl(const FullBackUpMgrImpl&) = delete;
    FullBackUpMgrImpl& operator=(const FullBackUpMgrImpl&) = delete;

    void init() override;
    void showErrorNotice(int errorCode) override;
    int executeFunc(const std::wstring& key, DuiLib::TNotifyUI& msg) override;
    void refresh() override;
    void setFailedCount(int count) override;
    int stopBackup() override;

    // The panel's look for an engine record (run by init and refresh).
    void updatePanel(const VaultineTaskInfo& info);
    int64_t remoteRootId() const { return remoteId_; }

private:
    struct Controls;
    using Handler = std::function<int(DuiLib::TNotifyUI&)>;

    void fillHandlers();
    bool showPages(int state);
    int startClick(DuiLib::TNotifyUI& msg);
    int OnRetractClick(DuiLib::TNotifyUI& msg);
    int SetBackUpTask(DuiLib::TNotifyUI& msg);
    int closeClick(DuiLib::TNotifyUI& msg);
    int failedClick(DuiLib::TNotifyUI& msg);
    int remotePathClick(DuiLib::TNotifyUI& msg);
    void openTreeDialog(bool singlePage);
    void fillState(const VaultineTaskInfo& info, int64_t percent, Controls& controls);
    void setRing(int percent, int ringState, const std::wstring& toolTip, const std::wstring& stateText,
                 Controls& controls);

    UserContext* ctx_;
    DuiLib::CPaintManagerUI* pm_;
    CRoundGifUI* ring_ = nullptr;
    std::map<std::wstring, Handler> handlers_;
    int64_t remoteId_ = -1;
    VaultineMgr* engine_ = nullptr;
};

}  // namespace Orvane
