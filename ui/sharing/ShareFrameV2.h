#pragma once
// ShareFrameV2: the modal window in which the signed-in user shares one cloud item with
// users and groups. It lists the members with their roles (change, remove one or all,
// copy all names), leads to the item's share links, and holds the invite area: find
// users and groups, collect them as pending tags, choose one role and invite them.
// Interface thread only; the opener builds it, calls show and deletes it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/FileRecords.h"
#include "foundation/ShareRecords.h"
#include "foundation/UserRecords.h"
#include "ui/sharing/MessageBoxText.h"
#include "ui/sharing/ShareDialog.h"
#include "ui/sharing/ShareRoles.h"

class UserContext;
namespace DuiLib {
class CComboUI;
class CListUI;
class CPaintManagerUI;
class CRichEditUI;
}  // namespace DuiLib

namespace Orvane {

class CSearchTxtUI;
class CUserListControlUI;

class ShareFrameV2 : public ShareDialog {
public:
    static constexpr const wchar_t* kClassName = L"OrvaneShareFrame";
    static constexpr UINT kRoleChangeTimer = 10010;
    static constexpr int kClosedHeight = 400;
    static constexpr int kOpenHeight = 480;

    // One pending user or group of the invite area.
    struct Pending {
        bool isGroup = false;
        ShareUserInfo user;
        UIShareUserInfo group;
        ShareNode node;  // what the tag shows
    };

    ShareFrameV2(UserContext* context, const UIFileNode& node, DuiLib::CPaintManagerUI* opener);
    ~ShareFrameV2() override;

    // Creates the window over the opener's and runs it; returns when it has closed.
    void show();

    const std::vector<RoleItem>& offered() const { return m_offered; }
    const std::vector<Pending>& pending() const { return m_pending; }

protected:
    LPCTSTR GetWindowClassName() const override { return kClassName; }
    DuiLib::CDuiString GetSkinFile() override { return L"shareFrameAlone.xml"; }
    void InitWindow() override;
    void OnClick(DuiLib::TNotifyUI& msg) override;
    void Notify(DuiLib::TNotifyUI& msg) override;
    LRESULT HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;

private:
    using Handler = std::function<void(DuiLib::TNotifyUI&)>;
    void registerHandlers();
    void dispatchNotify(DuiLib::TNotifyUI& msg);
    bool init();

    // Members.
    void loadSharedUsersList();
    bool addMemberRow(const ShareNode& member);
    void setMemberCount(int count);
    void fillRoleCombo(DuiLib::CComboUI* combo);
    void changeRole();
    void deleteShareUserList(DuiLib::TNotifyUI& msg);
    void deleteAll();
    void copyallClick();
    void openLinks();
    void showBulkButtons();

    // Invite area.
    void prepareInvite();
    void openInviteArea();
    void closeInviteArea();
    void usersTextChanged();
    void usersBlur(POINT point);
    void resolveTyped();
    void searchKeyword(const std::wstring& keyword);
    void placeResults();
    void pickResult(DuiLib::CControlUI* row);
    int addPending(const std::vector<ShareUserInfo>& users, const std::vector<UIShareUserInfo>& groups);
    void showTags();
    ShareNode makeShareNode(int64_t id, const std::string& name, const std::string& login, const std::string& dept,
                            const std::string& role, const std::string& type);
    bool isPending(const ShareNode& node) const;
    void removePending(size_t position);
    void invite();
    void fitHeight();

    bool isFile() const { return m_node.fileData.type != 0; }

    UserContext* m_context;
    UIFileNode m_node;
    DuiLib::CPaintManagerUI* m_opener;
    ServerSysConfig m_config;
    std::vector<RoleItem> m_offered;
    std::map<std::wstring, Handler> m_handlers;
    std::vector<Pending> m_pending;
    bool m_initDone = false;
    bool m_inviteOpen = false;
    bool m_skipTextChange = false;
    bool m_messageTyped = false;
    bool m_menuFilled = false;
    // The deferred role change: the member (a copy, the row may be gone by then) and item.
    ShareNode m_roleMember;
    int m_roleItem = -1;
    int m_tagHeight = 0;

    CSearchTxtUI* m_users = nullptr;
    DuiLib::CListUI* m_members = nullptr;
    DuiLib::CListUI* m_results = nullptr;
    DuiLib::CComboUI* m_menu = nullptr;
    DuiLib::CRichEditUI* m_message = nullptr;
    std::unique_ptr<MessageBoxText> m_messageText;
    DuiLib::CControlUI* m_userLayout = nullptr;
    CUserListControlUI* m_tags = nullptr;
};

}  // namespace Orvane
