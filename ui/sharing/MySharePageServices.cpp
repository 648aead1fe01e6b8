#include "ui/sharing/MySharePageServices.h"

#include <boost/thread.hpp>

#include "foundation/LangText.h"
#include "foundation/SkinConfMgr.h"
#include "platform/duilib/UIManager.h"
#include "platform/stashwell/ProxyMgr.h"
#include "platform/stashwell/ThumbMgr.h"
#include "platform/tomrel/NotifyMgr.h"
#include "platform/tomrel/ShareResMgr.h"
#include "platform/tomrel/TomrelRecords.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserContextMgr.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "ui/sharing/ShareFrameV2.h"
#include "ui/sharing/ShareLinkCountDialog.h"
#include "ui/toolkit/DelayLoadingFrame.h"
#include "ui/toolkit/NoticeFrame.h"
#include "ui/toolkit/NoticeFrameMgr.h"

namespace Orvane {
namespace {

class MySharePageServicesImpl : public MySharePageServices {
public:
    MySharePageServicesImpl(UserContext* ctx, DuiLib::CPaintManagerUI* pm)
        : m_ctx(ctx), m_pm(pm), m_notices(mainWindow(), nullptr) {}
    ~MySharePageServicesImpl() override { m_notices.closeAll(); }

    bool isCached(MyShareKind kind) override {
        ProxyMgr* proxy = this->proxy();
        if (proxy == nullptr) return false;
        return kind == MyShareKind::Shares ? proxy->isMySharesCached() : proxy->isMyLinksCached();
    }
    int list(MyShareKind kind, const std::string& keyword, std::list<MyShareNode>& nodes, PageParam& page,
             int64_t& total, bool fresh) override {
        ProxyMgr* proxy = this->proxy();
        if (proxy == nullptr) return -1;
        return kind == MyShareKind::Shares ? proxy->listMyShares(keyword, nodes, page, total, fresh)
                                           : proxy->listMyLinks(keyword, nodes, page, total, fresh);
    }
    int forget(MyShareKind kind, const std::list<int64_t>& ids) override {
        ProxyMgr* proxy = this->proxy();
        if (proxy == nullptr) return -1;
        return kind == MyShareKind::Shares ? proxy->removeMyShares(ids) : proxy->removeMyLinks(ids);
    }
    int cancel(MyShareKind kind, int64_t id) override {
        if (m_ctx == nullptr || m_ctx->getShareResMgr() == nullptr) return -1;
        ShareResMgr* shares = m_ctx->getShareResMgr();
        return kind == MyShareKind::Shares ? shares->cancelShare(id) : shares->deleteShareLink(id, "", "all");
    }

    bool isSignedIn() override {
        UserContextMgr* contexts = UserContextMgr::getInstance();
        return contexts != nullptr && contexts->getDefaultUserContext() != nullptr;
    }
    int64_t userId() override {
        return m_ctx != nullptr && m_ctx->getUserInfoMgr() != nullptr ? m_ctx->getUserInfoMgr()->getUserId() : -1;
    }
    std::wstring thumbPath(int64_t nodeId, bool large) override {
        ThumbMgr* thumbs = ThumbMgr::getInstance();
        return thumbs == nullptr ? L"" : thumbs->getThumbPath(userId(), nodeId, large ? ThumbMgr::kLarge : ThumbMgr::kSmall);
    }
    std::string requestThumb(const std::string& key) override {
        ThumbMgr* thumbs = ThumbMgr::getInstance();
        return thumbs == nullptr ? "" : thumbs->requestThumb(key);
    }
    std::wstring fileIcon(int type, const std::wstring& name, const std::wstring& kind, bool large) override {
        SkinConfMgr* icons = SkinConfMgr::getInstance();
        if (icons == nullptr) return L"";
        return large ? icons->getLargeFileIcon(type, name, 0, kind) : icons->getFileIcon(type, name, 0, kind);
    }

    void openInMyFiles(int64_t folderId, int64_t itemId) override {
        if (m_ctx == nullptr || m_ctx->getNotifyMgr() == nullptr) return;
        NotifyCommand command(223, std::to_wstring(folderId), std::to_wstring(itemId), L"", L"", L"", L"", L"");
        m_ctx->getNotifyMgr()->notify(command);
    }
    bool ask(int buttons, int iconKind, const std::wstring& titleKey, const std::wstring& textKey) override {
        m_notices.showNotice(buttons, iconKind, NoticeFrame::Modal, false, titleKey, textKey);
        return NoticeFrame::answer();
    }
    void showShareFrame(const UIFileNode& node) override {
        ShareFrameV2 frame(m_ctx, node, m_pm);
        frame.show();
    }
    void showLinks(const UIFileNode& node, bool withShareButton) override {
        showShareLinkCountDialog(m_pm, m_ctx, node, withShareButton);
    }
    void waitBehindFrame(boost::thread* loader, const RECT& rect) override {
        DelayLoadingFrame* frame = nullptr;
        DelayLoadingFrame::create(frame, globalLangText().getSkinFolder(), mainWindow(), loader, rect);
        delete frame;
    }
    void pause(int milliseconds) override { boost::this_thread::sleep_for(boost::chrono::milliseconds(milliseconds)); }

private:
    HWND mainWindow() const { return m_pm != nullptr ? m_pm->GetPaintWindow() : nullptr; }
    ProxyMgr* proxy() const { return m_ctx == nullptr ? nullptr : ProxyMgr::getInstance(m_ctx); }

    UserContext* m_ctx;
    DuiLib::CPaintManagerUI* m_pm;
    NoticeFrameMgr m_notices;
};

}  // namespace

std::unique_ptr<MySharePageServices> MySharePageServices::create(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) {
    return std::make_unique<MySharePageServicesImpl>(ctx, paintManager);
}

}  // namespace Orvane
