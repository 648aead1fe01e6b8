/*
 * Turns one command into calls on the page managers and the surface. execute picks the handler by
 * code, and the meaning of p0 to p5 depends on that code. Page managers may be null, and calls to
 * a missing one are skipped. A remote change arrives as 207 and is only queued in the navigation;
 * its worker later answers with 118, which does the refresh of the visible page. Balloon texts are
 * looked up and filled here, while the surface does the showing.
 */
#include "ui/shell/CommandTable.h"

#include "foundation/StrUtil.h"
#include "ui/shell/LeftRegionMgr.h"
#include "ui/spaces/MyFileMgr.h"
#include "ui/sharing/MyShareMgr.h"
#include "ui/spaces/Share2MeMgr.h"
#include "ui/spaces/TeamSpaceMgr.h"
#include "ui/transfers/FullBackUpMgr.h"
#include "ui/transfers/TransTaskMgr.h"

namespace Orvane {
namespace {

enum NoticeKind { kSuccessIcon = 0, kFailureIcon = 4 };
enum StripKind { kStripSuccess = 0, kStripFailure = 4 };
enum BalloonKind { kSystemBalloon = 0, kResourceBalloon = 1 };
// These are the page numbers carried in commands, and they must stay equal to LeftRegionMgr::Page.
enum Page { kMyFiles = 0, kShare2Me = 1, kMyShares = 2, kTeamSpaces = 3 };

int64_t number(const std::wstring& text) { return wstringToInt64(text); }

// Transfer commands carry a direction mask in p1; only uploads and downloads count.
bool isTransfer(const NotifyCommand& command) { return (number(command.p1) & 3) != 0; }

// Removes the title once from the start of the text, so a balloon does not say it twice. The rest
// is kept as it is: title "Network" and text "Network offline" leave " offline" with its space. An
// empty title changes nothing.
std::wstring withoutLeadingTitle(const std::wstring& title, const std::wstring& text) {
    if (!title.empty() && text.compare(0, title.size(), title) == 0) return text.substr(title.size());
    return text;
}

// Maps a role to the text key of its name; a role not listed, even an empty one, gets the last
// key.
std::wstring teamSpaceRoleKey(const std::wstring& role) {
    if (role == L"admin") return L"teamSpace_auther";
    if (role == L"manager") return L"teamSpace_manager";
    if (role == L"editor") return L"teamSpace_editor";
    if (role == L"viewer") return L"teamSpace_viewer";
    if (role == L"previewer") return L"teamSpace_previewer";
    if (role == L"uploader") return L"teamSpace_uploader";
    return L"teamSpace_uploaderandviewer";
}

// Groups share the team space keys for admin and manager; every other role gets the one remaining
// key.
std::wstring groupRoleKey(const std::wstring& role) {
    if (role == L"admin") return L"teamSpace_auther";
    if (role == L"manager") return L"teamSpace_manager";
    return L"comment_commonuser";
}

}  // namespace

void CommandTable::execute(const NotifyCommand& c) {
    switch (c.code) {
        case 118: refreshPage(c); break;
        case 202: case 203: case 204: case 205: case 206: case 208: case 2071: updateTransfer(c); break;
        case 207:
            if (pages_.leftRegion) pages_.leftRegion->queueRefresh(int(number(c.p0)), number(c.p1), number(c.p2));
            break;
        case 213: surface_.setOnlineState(int(number(c.p0))); break;
        case 222:
            if (pages_.leftRegion) pages_.leftRegion->broadcastThumbnail(wideToAnsi(c.p0));
            break;
        case 223: case 224: case 225: case 2231: case 2241: case 2251: openFolder(c); break;
        case 230:
            // p0 is itself a text key, so it is looked up first and the result is put into the
            // message.
            surface_.showNoticeText(kStripSuccess, texts_.getMsgDesc(L"msg_resttask_start", texts_.getMsgDescFormat(c.p0)));
            break;
        case 231: case 232: serverTaskEnded(c); break;
        case 242:
            if (pages_.fullBackup) pages_.fullBackup->refresh();
            break;
        case 250:
            resourceBalloon(L"msg_power_tile", number(c.p0) != 0 ? L"power_online" : L"power_offline");
            break;
        case 260: case 261: case 262: networkBalloon(c); break;
        case 300: newMessage(c); break;
        case 1000: surface_.showNotice(kFailureIcon, false, L"msg_failure_title", L"msg_share_share_failed"); break;
        case 1001:
            // 1001 and 1002 bring the window forward before their notice; 1000 shows its notice
            // without doing so.
            surface_.bringToFront();
            surface_.showNotice(kSuccessIcon, true, L"msg_success_title", L"msg_add_full_backup_successed");
            break;
        case 1002:
            surface_.bringToFront();
            surface_.showNotice(kFailureIcon, true, L"msg_failure_title", L"msg_add_full_backup_failed");
            break;
        default: break;
    }
}

void CommandTable::refreshPage(const NotifyCommand& c) {
    LeftRegionMgr* left = pages_.leftRegion;
    const int page = int(number(c.p0));
    // A page not yet visited is skipped because its manager is initialised on the first visit, and
    // a suspended navigation takes no refresh.
    if (left == nullptr || !left->isPageLoaded(page) || left->isSuspended()) return;
    const int64_t owner = number(c.p1);
    const int64_t folder = number(c.p2);
    if (page == kMyFiles && pages_.myFile) pages_.myFile->refreshDir(owner, folder, 0);
    if (page == kShare2Me && pages_.share2Me) pages_.share2Me->refreshDir(owner, folder, 0);
    if (page == kMyShares && pages_.myShare) pages_.myShare->refreshCurList();
    if (page == kTeamSpaces && pages_.teamSpace) pages_.teamSpace->refreshDir(owner, folder, 0);
}

void CommandTable::updateTransfer(const NotifyCommand& c) {
    TransTaskMgr* transfers = pages_.transTask;
    if (transfers == nullptr) return;
    switch (c.code) {
        case 202:
            // A p1 of 4 has neither of the two low bits set and is ignored, while 1, 2 and 3 pass.
            if (isTransfer(c)) transfers->updateProgress(c.p0, number(c.p2), number(c.p3));
            break;
        case 203: case 204: case 205: {
            // Indexed by the code minus 203, so the order must follow the codes: 204 gives index 1
            // and status 16.
            static const int kStatusOf[] = {8, 16, 4};  // paused, failed, done
            if (isTransfer(c)) transfers->updateStatus(c.p0, kStatusOf[c.code - 203]);
            break;
        }
        // 206 and 2071 carry plain numbers and no direction, so the mask test would misread them.
        case 206: transfers->updateSpeed(number(c.p0), number(c.p1)); break;
        case 208:
            if (isTransfer(c)) transfers->updateSize(c.p0, number(c.p2));
            break;
        case 2071: transfers->addTaskCount(number(c.p0)); break;
        default: break;
    }
}

void CommandTable::openFolder(const NotifyCommand& c) {
    LeftRegionMgr* left = pages_.leftRegion;
    if (left == nullptr) return;
    const int64_t first = number(c.p0);
    switch (c.code) {
        case 223:
            // The checks come before gotoPage, so a command that cannot be carried out leaves the
            // user on the current page.
            if (first < 0 || !pages_.myFile) return;
            // The visit must come first: a first visit initialises the manager that opens the
            // folder next.
            left->gotoPage(kMyFiles);
            // An empty p1 is passed as -1, since number would turn it into 0 and so into an id.
            pages_.myFile->openDirSelectId(first, c.p1.empty() ? -1 : number(c.p1));
            break;
        case 2231:
            if (first < 0 || !pages_.myFile) return;
            left->gotoPage(kMyFiles);
            pages_.myFile->openDirSelectName(first, c.p1);
            break;
        case 224:
        case 2241:
            if (!pages_.share2Me) return;
            left->gotoPage(kShare2Me);
            // 224 selects the item by its id, 2241 by its name.
            if (c.code == 224) {
                pages_.share2Me->openDirSelectId(first, number(c.p1));
            } else {
                pages_.share2Me->openDirSelectName(first, c.p1);
            }
            break;
        case 225:
            if (!pages_.teamSpace) return;
            left->gotoPage(kTeamSpaces);
            pages_.teamSpace->openTeamSpace(first);
            break;
        case 2251:
            if (!pages_.teamSpace) return;
            left->gotoPage(kTeamSpaces);
            // Here p2 gives the team space and p0 the folder, whereas 225 has the team space
            // itself in p0.
            pages_.teamSpace->openDirSelectName(surface_.teamSpaceContext(number(c.p2)), first, c.p1);
            break;
        default: break;
    }
}

void CommandTable::serverTaskEnded(const NotifyCommand& c) {
    if (pages_.leftRegion) {
        // p1 and p2 give the source folder, p3 and p4 the target. A move refreshes both, a delete
        // only the source, and a copy or save only the target.
        if (c.p0 == L"delete" || c.p0 == L"move") pages_.leftRegion->broadcastRefreshDir(number(c.p1), number(c.p2));
        if (c.p0 == L"move" || c.p0 == L"copy" || c.p0 == L"save") {
            pages_.leftRegion->broadcastRefreshDir(number(c.p3), number(c.p4));
        }
    }
    const std::wstring operation = texts_.getMsgDescFormat(c.p0);
    // 231 is plain success. A 232 whose reason in p5 is SameParentConflict is reported as complete
    // too, not as an error.
    if (c.code == 231 || c.p5 == L"SameParentConflict") {
        surface_.showNoticeText(kStripSuccess, texts_.getMsgDesc(L"msg_resttask_complete", operation));
    } else {
        surface_.showNoticeText(kStripFailure,
                                texts_.getMsgDesc(L"msg_resttask_error", operation, texts_.getMsgDescFormat(c.p5)));
    }
}

void CommandTable::networkBalloon(const NotifyCommand& c) {
    if (c.code == 260) {
        resourceBalloon(L"msg_network_wireless_tile", L"network_wireless_exist");
    } else if (c.code == 261) {
        // 261 holds the state in p1, 262 in p0; 2 is offline, and any other value, even an empty
        // field, reads as online.
        resourceBalloon(L"msg_network_wireless_tile",
                        number(c.p1) == 2 ? L"network_wireless_offline" : L"network_wireless_online");
    } else {
        resourceBalloon(L"network_tile", number(c.p0) == 2 ? L"network_offline" : L"network_online");
    }
}

void CommandTable::resourceBalloon(const std::wstring& titleKey, const std::wstring& textKey) {
    std::wstring title = texts_.getMsgTitle(titleKey);
    surface_.showBalloon(kResourceBalloon, title, withoutLeadingTitle(title, texts_.getMsgDescFormat(textKey)));
}

void CommandTable::newMessage(const NotifyCommand& c) {
    // Comes before the balloon checks, so the badge is also refreshed for a message that shows no
    // balloon.
    surface_.refreshUnreadBadge();
    std::wstring title;
    std::wstring text;
    if (!c.p0.empty() && messageBalloon(c, title, text)) {
        surface_.showBalloon(kSystemBalloon, title, withoutLeadingTitle(title, text));
    }
}

// The message strings (MsgListener): p1 sender, p2 node name or announcement title,
// p3 node type ("1" file), p4 team space or group, p5 role.
bool CommandTable::messageBalloon(const NotifyCommand& c, std::wstring& title, std::wstring& text) const {
    // Any number but 0 counts as a file, so an empty p3 gives the folder wording.
    const bool isFile = number(c.p3) != 0;
    const wchar_t* titleKey = nullptr;
    switch (int(number(c.p0))) {
        case 1:
            titleKey = L"msgFrame_share";
            text = texts_.getMsgDesc(isFile ? L"user_msg_share_file" : L"user_msg_share_folder", c.p1, c.p2);
            break;
        case 2:
            titleKey = L"msgFrame_share";
            text = texts_.getMsgDesc(isFile ? L"user_msg_cancel_share_file" : L"user_msg_cancel_share_folder", c.p1, c.p2);
            break;
        case 3:
            titleKey = L"msgFrame_team";
            text = texts_.getMsgDesc(L"user_msg_teamspace_upload", c.p1, c.p2, c.p4);
            break;
        case 4: case 5: case 6: case 7: case 8: case 9: {
            // Joined, removed, left: team spaces (4-6), then groups (7-9).
            static const wchar_t* kKeys[] = {L"user_msg_join_teamspace", L"user_msg_remove_from_teamspace",
                                             L"user_msg_quit_teamspace",  L"user_msg_join_group",
                                             L"user_msg_remove_from_group", L"user_msg_quit_group"};
            // Type 4 takes index 0 and type 9 index 5, so the keys must stay in the order of the
            // types. Type 8 takes index 4, the removal from a group, with the group title.
            const int64_t type = number(c.p0);
            titleKey = type <= 6 ? L"msgFrame_team" : L"msgFrame_group";
            text = texts_.getMsgDesc(kKeys[type - 4], c.p1, c.p4);
            break;
        }
        case 10:
            titleKey = L"msgFrame_team";
            text = texts_.getMsgDesc(L"user_msg_teamspace_role_update", c.p1, c.p4,
                                     texts_.getMsgDescFormat(teamSpaceRoleKey(c.p5)));
            break;
        case 11:
            titleKey = L"msgFrame_group";
            text = texts_.getMsgDesc(L"user_msg_group_role_update", c.p1, c.p4,
                                     texts_.getMsgDescFormat(groupRoleKey(c.p5)));
            break;
        case 12:
            titleKey = L"msgframe_system_msg";
            text = texts_.getMsgDesc(L"user_msg_system_announcement", c.p2);
            break;
        // Returns before title and text are written, and newMessage then shows no balloon.
        default: return false;
    }
    title = texts_.getMsgTitle(titleKey);
    return true;
}

}  // namespace Orvane
