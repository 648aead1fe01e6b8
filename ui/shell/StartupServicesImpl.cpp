#include "backup/engine/VaultineMgr.h"
#include "platform/revidor/RevidorMgr.h"
#include "platform/stashwell/MsgListener.h"
#include "platform/stashwell/ProxyMgr.h"
#include "platform/tomrel/AsyncTaskMgr.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserContextMgr.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "platform/tomrel/WorkModeMgr.h"
#include "platform/win32/Launcher.h"
#include "platform/win32/Process.h"
#include "platform/win32/Unicode.h"
#include "service/export/CourivoExports.h"
#include "ui/shell/LoginInfo.h"
#include "ui/shell/LoginMgr.h"
#include "ui/shell/StartupServices.h"
#include "ui/shell/UpgradeMgr.h"
#include "ui/shell/LeftRegionMgr.h"
#include "ui/shell/MsgFrame.h"
#include "ui/spaces/MyFileMgr.h"
#include "ui/spaces/SpaceTransfers.h"
#include "ui/sharing/MyShareMgr.h"
#include "ui/spaces/Share2MeMgr.h"
#include "ui/spaces/TeamSpaceMgr.h"
#include "ui/transfers/BackupGuide.h"
#include "ui/transfers/FullBackUpMgr.h"
#include "ui/transfers/TransTaskMgr.h"
#include "ui/transfers/TransferStart.h"

namespace Orvane {
namespace {

template <class Page>
void deletePage(Page*& page) {
    delete page;
    page = nullptr;
}

class StartupServicesImpl : public StartupServices {
public:
    UserContext* createUserContext(int64_t windowId) override {
        return UserContextMgr::getInstance()->createUserContext(windowId);
    }
    void releaseUserContext() override { UserContextMgr::releaseInstance(); }
    bool login(HWND window, UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) override {
        if (!LoginMgr::getInstance(window)->login(ctx, paintManager)) return false;
        LoginInfo::getInstance(ctx)->show();
        UpgradeMgr::getInstance(ctx, window)->show();
        return true;
    }
    bool databaseUpgradeDue(UserContext* ctx) override { return RevidorMgr::getInstance(ctx)->check(); }
    bool upgradeDatabases(UserContext* ctx) override { return RevidorMgr::getInstance(ctx)->upgrade(); }
    void releaseDatabaseUpgrade() override { RevidorMgr::release(); }
    bool runBackupGuide(UserContext* ctx, HWND window) override {
        VaultineMgr* engine = VaultineMgr::getInstance(ctx);
        return Orvane::runBackupGuide(window, engine != nullptr && engine->isStartFirstTime());
    }
    int startService() override { return ::startService(); }
    int stopService() override { return ::stopService(); }
    int initTransfers(UserContext* ctx) override { return ctx->getAsyncTaskMgr()->init(); }
    int startMessageListener(UserContext* ctx) override { return MsgListener::getInstance(ctx)->start(); }
    void stopMessageListener(UserContext* ctx) override { MsgListener::getInstance(ctx)->stop(); }

    ShellPages createPages(UserContext* ctx, DuiLib::CPaintManagerUI* pm) override {
        ShellPages pages;
        pages.myFile = MyFileMgr::getInstance(ctx, pm);
        pages.leftRegion = LeftRegionMgr::getInstance(ctx, pm);
        pages.share2Me = Share2MeMgr::getInstance(ctx, pm);
        pages.myShare = MyShareMgr::getInstance(ctx, pm);
        pages.teamSpace = TeamSpaceMgr::getInstance(ctx, pm);
        pages.msgFrame = MsgFrame::getInstance(ctx, pm);
        pages.fullBackup = FullBackUpMgr::getInstance(ctx, pm);
        pages.transTask = TransTaskMgr::getInstance(ctx, pm);
        setSpaceTransfers({startUpload, startDownload});
        return pages;
    }

    void deletePages(ShellPages& pages) override {
        clearSpaceTransfers();
        deletePage(pages.share2Me);
        deletePage(pages.leftRegion);
        deletePage(pages.myFile);
        deletePage(pages.myShare);
        deletePage(pages.transTask);
        deletePage(pages.teamSpace);
        if (pages.fullBackup != nullptr) pages.fullBackup->stopBackup();
        deletePage(pages.fullBackup);
        // The message centre's singleton outlives the window, its marking not the context.
        if (pages.msgFrame != nullptr) pages.msgFrame->waitForMarking();
        pages.msgFrame = nullptr;
    }

    int initWorkMode(UserContext* ctx) override {
        int mode = 0;
        return ctx->getWorkmodeMgr()->init(&mode);
    }
    int workMode(UserContext* ctx) override { return ctx->getWorkmodeMgr()->getWorkMode(); }
    std::wstring serverAddress(UserContext* ctx) override {
        return ctx->getConfigureMgr()->getConfigure().serverAddress;
    }
    int64_t unreadCount(UserContext* ctx) override { return ProxyMgr::getInstance(ctx)->getUnreadCount(); }
    bool userDisplayName(UserContext* ctx, std::wstring& name) override {
        LoginUserInfo info;
        if (ctx->getUserInfoMgr()->getUserInfo(info) != 0) return false;
        name = win32::fromUtf8(info.displayName);
        return true;
    }

    DWORD relaunch() override { return win32::runProgram(win32::ownExecutablePath(), {L"restore"}); }
};

}  // namespace

std::unique_ptr<StartupServices> createStartupServices() { return std::make_unique<StartupServicesImpl>(); }

}  // namespace Orvane
