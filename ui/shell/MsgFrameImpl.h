#pragma once
// MsgFrameImpl: the message centre on the main window's controls "msgFrame_listView",
// "msgFrame_msgTotal" and "msgFrame_Tab" (skin "msgFrame.xml"). Pages come from the
// listing cache; the unread ones listed are marked read by a worker thread, which only
// calls markMessage and is joined before the next one starts and by waitForMarking.
// A shared file or one uploaded to a team space downloads through the transfer page and
// saves into my files as a server task, with the file pages' choosers.
// Interface thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/FileRecords.h"
#include "foundation/PageRecords.h"
#include "platform/stashwell/ProxyRecords.h"
#include "ui/shell/MsgFrame.h"

class ProxyMgr;

namespace Orvane {

class CCustomListUI;
class MsgFrameListContainerElement;
class NoticeFrameMgr;
class SpaceDialogs;
struct MsgItemData;

class MsgFrameImpl : public MsgFrame {
public:
    static constexpr int kDefaultPageLimit = 100;

    // proxy null: the listing cache of ctx; dialogs null: the real windows.
    MsgFrameImpl(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager, ProxyMgr* proxy = nullptr,
                 std::unique_ptr<SpaceDialogs> dialogs = nullptr);
    ~MsgFrameImpl() override;

    void init() override;
    void executeFunc(const std::wstring& key, DuiLib::TNotifyUI& msg) override;
    void reload() override { loadMetaData(); }
    void reloadIfShown() override;
    void waitForMarking() override;

    // The total label's markup for a total in an interface language.
    static std::wstring totalText(int64_t total, int language);
    static MsgItemData itemDataOf(const MsgRecord& record);

    const PageParam& page() const { return page_; }
    bool nextPagePending() const { return nextPage_; }

private:
    using Handler = std::function<void(DuiLib::TNotifyUI&)>;

    void loadMetaData();
    void showTotal();
    void startMarking();
    void nextPage(DuiLib::TNotifyUI& msg);
    void more(DuiLib::TNotifyUI& msg);
    void moreItem(DuiLib::TNotifyUI& msg);
    void remove(DuiLib::TNotifyUI& msg);
    void view(DuiLib::TNotifyUI& msg);
    void download(DuiLib::TNotifyUI& msg);
    void saveToMyFiles(DuiLib::TNotifyUI& msg);
    // The message's file or folder in the space it lives in; false for kinds without one.
    bool fileNodeOf(const MsgItemData& message, UIFileNode& node);
    bool isTeamSpaceMember(int64_t teamSpaceId);
    void openAnnouncement(int64_t announcementId);
    MsgFrameListContainerElement* rowOf(DuiLib::TNotifyUI& msg) const;

    UserContext* ctx_;
    DuiLib::CPaintManagerUI* paintManager_;
    ProxyMgr* proxy_;
    std::map<std::wstring, Handler> handlers_;
    CCustomListUI* list_ = nullptr;
    PageParam page_;
    int64_t total_ = 0;
    int pageLimit_ = kDefaultPageLimit;
    std::unique_ptr<NoticeFrameMgr> notices_;
    std::unique_ptr<SpaceDialogs> dialogs_;
    bool nextPage_ = false;
    bool downloadChooserOpen_ = false;
    std::thread marker_;
};

}  // namespace Orvane
