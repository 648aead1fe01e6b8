#include "ui/sharing/ShareFrameV2.h"

#include <algorithm>

#include "foundation/RegistryValues.h"
#include "foundation/LangText.h"
#include "foundation/LogAssist.h"
#include "foundation/StrUtil.h"
#include "platform/duilib/UICombo.h"
#include "platform/duilib/UIList.h"
#include "platform/duilib/UIListContainerElement.h"
#include "platform/duilib/UIRichEdit.h"
#include "platform/stashwell/ProxyMgr.h"
#include "platform/tomrel/NodeControlResMgr.h"
#include "platform/tomrel/NotifyMgr.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/ShareResMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/Timers.h"
#include "platform/win32/Window.h"
#include "ui/sharing/ClipboardText.h"
#include "ui/sharing/RecipientRows.h"
#include "ui/sharing/RecipientSearch.h"
#include "ui/sharing/ShareLinkCountDialog.h"
#include "ui/toolkit/SearchTxt.h"
#include "ui/toolkit/ShareElements.h"
#include "ui/toolkit/UserListControl.h"

namespace Orvane {
namespace {

constexpr int kNotMember = -1404;
constexpr int kUserLayoutExtra = 31;
constexpr int kInviteNotice = 218;
const RecipientRowSkin kRowSkin{L"shareFrameTeamListUserItem.xml", L"shareFrame_Team_user",
                                L"shareFrame_Team_itemUser_dept"};
const wchar_t kDeletePrefix[] = L"userDelete_";

std::wstring common(const wchar_t* key) { return globalLangText().getCommonText(key); }

void logLine(const char* function, int level, int code, const char* text) {
    CLogAssist::WriteLog(function, __LINE__, "ShareFrame", level, code, "%s", text);
}

// The member row a control of it belongs to.
ShareFrameListContainerElement* rowOf(DuiLib::CControlUI* control) {
    for (; control != nullptr; control = control->GetParent()) {
        if (auto* row = dynamic_cast<ShareFrameListContainerElement*>(control)) return row;
    }
    return nullptr;
}

ShareNodeEx memberEntry(const ShareNode& member) {
    ShareNodeEx entry;
    entry.id = member.sharedUserId;
    entry.type = member.sharedUserType;
    entry.role = member.roleName;
    return entry;
}

}  // namespace

ShareFrameV2::ShareFrameV2(UserContext* context, const UIFileNode& node, DuiLib::CPaintManagerUI* opener)
    : m_context(context), m_node(node), m_opener(opener) {
    registerHandlers();
    const int config = m_context->getShareResMgr()->getServerConfig(m_config);
    if (config != 0) logLine("Orvane::ShareFrameV2::ShareFrameV2", 300, config, "getServerConfig failed.");
}

ShareFrameV2::~ShareFrameV2() {
    PathRecord path = m_context->getPathMgr()->makePath();
    path.id = m_node.fileData.id;
    path.isFile = isFile() ? 1 : 0;
    ProxyMgr::getInstance(m_context)->refreshNode(m_context, path);
}

void ShareFrameV2::registerHandlers() {
    auto on = [this](const wchar_t* key, Handler handler) { m_handlers[key] = std::move(handler); };
    on(L"shareFrame_users_setfocus", [this](DuiLib::TNotifyUI&) { openInviteArea(); });
    on(L"shareFrame_users_textchanged", [this](DuiLib::TNotifyUI&) { usersTextChanged(); });
    on(L"shareFrame_users_killfocus", [this](DuiLib::TNotifyUI& n) { usersBlur(n.ptMouse); });
    on(L"shareFrame_users_return", [this](DuiLib::TNotifyUI&) { resolveTyped(); });
    on(L"shareFrame_add_click", [this](DuiLib::TNotifyUI&) { resolveTyped(); });
    on(L"shareFrame_ShareLink_click", [this](DuiLib::TNotifyUI&) { openLinks(); });
    on(L"shareFrame_message_setfocus", [this](DuiLib::TNotifyUI&) { m_messageText->enter(); });
    on(L"shareFrame_message_killfocus", [this](DuiLib::TNotifyUI&) { m_messageTyped = m_messageText->leave(); });
    on(L"shareFrame_message_return", [this](DuiLib::TNotifyUI&) { m_messageText->newLine(); });
    on(L"shareFrame_invite_click", [this](DuiLib::TNotifyUI&) { invite(); });
    on(L"shareFrame_deleteall_click", [this](DuiLib::TNotifyUI&) { deleteAll(); });
    on(L"shareFrame_copyall_click", [this](DuiLib::TNotifyUI&) { copyallClick(); });
    on(L"shareFrame_compelete_click", [this](DuiLib::TNotifyUI&) { Close(1); });
    on(L"shareFrame_listUserItem_itemclick", [this](DuiLib::TNotifyUI& n) { pickResult(n.pSender); });
    on(L"shareFrame_item_combo_itemselect", [this](DuiLib::TNotifyUI& n) {
        ShareFrameListContainerElement* row = rowOf(n.pSender);
        if (row == nullptr) return;
        m_roleMember = row->share();
        m_roleItem = static_cast<int>(n.wParam);
        ::SetTimer(m_hWnd, kRoleChangeTimer, 10, nullptr);
    });
    on(L"shareFrame_menu_itemselect", [this](DuiLib::TNotifyUI& n) {
        const std::string role = roleAt(m_offered, static_cast<int>(n.wParam));
        if (!role.empty()) m_menu->SetToolTip(roleText(role).c_str());
    });
    on(L"shareFrame_item_delete_click", [this](DuiLib::TNotifyUI& n) { deleteShareUserList(n); });
    auto openCombo = [](DuiLib::TNotifyUI& n) {
        if (n.pSender->GetParent() == nullptr) return;
        auto* parent = dynamic_cast<DuiLib::CContainerUI*>(n.pSender->GetParent());
        if (parent == nullptr) return;
        if (DuiLib::CControlUI* combo = parent->FindSubControl(L"shareFrame_item_combo")) combo->Activate();
    };
    on(L"shareFrame_item_label_setfocus", openCombo);
    on(L"shareFrame_scale_button_click", openCombo);
}

void ShareFrameV2::show() {
    const std::wstring title = globalLangText().getWindowName(L"windowname_share_key");
    if (Create(m_opener != nullptr ? m_opener->GetPaintWindow() : nullptr, title.c_str(), 0x96C80000,
               WS_EX_WINDOWEDGE) == nullptr) {
        return;
    }
    if (!m_initDone) {
        // A window without its controls is never shown.
        ::DestroyWindow(m_hWnd);
        return;
    }
    prepareInvite();
    showBulkButtons();
    CenterWindow();
    ShowModal();
}

void ShareFrameV2::InitWindow() { m_initDone = init(); }

bool ShareFrameV2::init() {
    m_users = findAs<CSearchTxtUI>(L"shareFrame_users");
    m_members = findAs<DuiLib::CListUI>(L"shareFrame_sharedUsersList");
    m_results = findAs<DuiLib::CListUI>(L"shareFrame_listUserView");
    m_menu = findAs<DuiLib::CComboUI>(L"shareFrame_menu");
    m_message = findAs<DuiLib::CRichEditUI>(L"shareFrame_message");
    m_userLayout = find(L"shareFrame_user_Layout");
    m_tags = findAs<CUserListControlUI>(L"shareFrame_tileLayout_listView");
    const wchar_t* const others[] = {L"shareFrame_close", L"shareFrame_text", L"shareFrame_copyall",
                                     L"shareFrame_deleteall", L"shareFrame_menulayout", L"shareFrame_messagelayout",
                                     L"shareFrame_invite", L"shareFrame_cancel", L"shareFrame_title"};
    bool found = m_users && m_members && m_results && m_menu && m_message && m_userLayout && m_tags;
    for (const wchar_t* name : others) found = found && find(name) != nullptr;
    if (!found) {
        logLine("Orvane::ShareFrameV2::init", 300, -1, "init ControlUI failed.");
        return false;
    }
    m_messageText = std::make_unique<MessageBoxText>(m_message, common(L"descriptionDescription_b"));
    m_users->setPlaceholder(common(L"comment_inputuserid").c_str());
    m_users->setSearchText(L"");
    DuiLib::CControlUI* title = find(L"shareFrame_title");
    title->SetText((std::wstring(title->GetText()) + L"\"" + m_node.fileData.name + L"\"").c_str());
    makeNotices();
    std::vector<SystemRoleNode> roles;
    m_context->getNodeControlMgr()->listSystemRoles(roles);
    m_offered = offeredRoles(roles, isFile());
    loadSharedUsersList();
    setShown(L"shareFrame_close", true);
    return true;
}

void ShareFrameV2::dispatchNotify(DuiLib::TNotifyUI& msg) {
    if (msg.pSender == nullptr) return;
    auto handler = m_handlers.find(std::wstring(msg.pSender->GetName()) + L"_" + msg.sType.GetData());
    if (handler != m_handlers.end()) handler->second(msg);
}

void ShareFrameV2::OnClick(DuiLib::TNotifyUI& msg) {
    const std::wstring name = msg.pSender->GetName().GetData();
    if (name == L"btn_close" || name == L"shareFrame_close") {
        Close(1);
        return;
    }
    if (name == L"shareFrame_cancel") {
        closeInviteArea();
    } else if (name.compare(0, std::wcslen(kDeletePrefix), kDeletePrefix) == 0) {
        removePending(static_cast<size_t>(std::wcstol(name.c_str() + std::wcslen(kDeletePrefix), nullptr, 10)));
    }
    dispatchNotify(msg);
}

void ShareFrameV2::Notify(DuiLib::TNotifyUI& msg) {
    if (m_initDone && msg.sType != DUI_MSGTYPE_CLICK) {
        static const wchar_t* const kDispatched[] = {DUI_MSGTYPE_SELECTCHANGED, DUI_MSGTYPE_TEXTCHANGED,
                                                     DUI_MSGTYPE_RETURN,        DUI_MSGTYPE_SETFOCUS,
                                                     DUI_MSGTYPE_KILLFOCUS,     DUI_MSGTYPE_ITEMDBCLICK,
                                                     DUI_MSGTYPE_ITEMCLICK,     DUI_MSGTYPE_ITEMSELECT};
        for (const wchar_t* type : kDispatched) {
            if (msg.sType == type) dispatchNotify(msg);
        }
    }
    if (msg.sType == DUI_MSGTYPE_CLICK && !m_initDone) return;
    ShareDialog::Notify(msg);
}

LRESULT ShareFrameV2::HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    if (msg == WM_TIMER && wParam == kRoleChangeTimer) {
        ::KillTimer(m_hWnd, kRoleChangeTimer);
        handled = TRUE;
        changeRole();
        return 0;
    }
    return ShareDialog::HandleCustomMessage(msg, wParam, lParam, handled);
}

// ---- members -------------------------------------------------------------------------

void ShareFrameV2::loadSharedUsersList() {
    setShown(L"shareFrame_user_Layout", true);
    std::vector<ShareNode> members;
    const int listed = m_context->getShareResMgr()->listShareMember(m_node.fileData.id, members);
    if (listed != 0) logLine("Orvane::ShareFrameV2::loadSharedUsersList", 300, listed, "listShareMember failed.");
    m_members->RemoveAll();
    for (const ShareNode& member : members) {
        if (!addMemberRow(member)) logLine("Orvane::ShareFrameV2::loadSharedUsersList", 300, -1, "add node failed.");
    }
    setMemberCount(m_members->GetCount());
}

bool ShareFrameV2::addMemberRow(const ShareNode& member) {
    DuiLib::CDialogBuilder builder;
    auto* row = dynamic_cast<ShareFrameListContainerElement*>(
        builder.Create(L"shareFrameListItemEx.xml", nullptr, this, &m_PaintManager));
    if (row == nullptr) return false;
    row->share() = member;
    if (DuiLib::CControlUI* icon = row->FindSubControl(L"shareFrame_item_icon")) {
        const wchar_t* picture = member.sharedUserType == "user"    ? L"ic_popup_share_person.png"
                                 : member.sharedUserType == "group" ? L"ic_popup_share_team.png"
                                                                    : nullptr;
        if (picture != nullptr) icon->SetBkImage((getAppPath() + L"skin\\Image\\" + picture).c_str());
    }
    const std::wstring name = utf8ToWide(member.sharedUserName);
    if (DuiLib::CControlUI* label = row->FindSubControl(L"shareFrame_userName")) {
        label->SetText(name.c_str());
        label->SetToolTip(name.c_str());
    }
    // A role without a text of ours still shows the member, under the role's own name.
    std::wstring role = roleText(member.roleName);
    if (role.empty()) role = utf8ToWide(member.roleName);
    if (DuiLib::CControlUI* scale = row->FindSubControl(L"shareFrame_scale_button")) {
        scale->SetText(role.c_str());
        scale->SetToolTip(role.c_str());
    }
    if (auto* combo = dynamic_cast<DuiLib::CComboUI*>(row->FindSubControl(L"shareFrame_item_combo"))) {
        fillRoleCombo(combo);
    }
    if (!m_members->Add(row)) {
        delete row;
        return false;
    }
    return true;
}

void ShareFrameV2::fillRoleCombo(DuiLib::CComboUI* combo) {
    for (const RoleItem& item : m_offered) {
        auto* entry = new DuiLib::CListContainerElementUI;
        entry->SetText(item.text.c_str());
        entry->SetUserData(utf8ToWide(item.name).c_str());
        entry->SetFixedHeight(24);
        combo->Add(entry);
    }
}

void ShareFrameV2::setMemberCount(int count) {
    DuiLib::CControlUI* caption = find(L"shareFrame_text");
    std::wstring text = caption->GetText().GetData();
    text = text.substr(0, text.find(L'(')) + L"(" + std::to_wstring(count) + L")";
    caption->SetText(text.c_str());
    showBulkButtons();
}

void ShareFrameV2::showBulkButtons() {
    const bool any = m_members->GetCount() > 0 && !m_inviteOpen;
    setShown(L"shareFrame_copyall", any);
    setShown(L"shareFrame_deleteall", any);
}

void ShareFrameV2::changeRole() {
    const std::string role = roleAt(m_offered, m_roleItem);
    if (role.empty()) return;
    ShareNodeEx entry = memberEntry(m_roleMember);
    entry.name = m_roleMember.sharedUserLoginName;
    entry.role = role;
    int result = -1;
    runLoading([&] {
        result = m_context->getShareResMgr()->setShareRole(m_node.fileData.id, {entry}, m_node.fileData.type,
                                                           m_node.fileData.name, "");
    });
    if (result == 0) {
        notice(0, 0, 0, L"msg_teamSpace_manager_success_setting");
    } else {
        notice(0, 4, 0, L"msg_teamSpace_manager_fail_setting");
    }
    loadSharedUsersList();
}

void ShareFrameV2::deleteShareUserList(DuiLib::TNotifyUI& msg) {
    ShareFrameListContainerElement* row = rowOf(msg.pSender);
    if (row == nullptr) return;
    const ShareNode member = row->share();
    const ShareNodeEx entry = memberEntry(member);
    CLogAssist::WriteLog("Orvane::ShareFrameV2::deleteShareUserList", __LINE__, "ShareFrame", 500, 0,
                         "sharedUserId:%lld, sharedUserType:%s, roleName:%s", static_cast<long long>(entry.id),
                         entry.type.c_str(), entry.role.c_str());
    const int result = m_context->getShareResMgr()->deleteShareMember(m_node.fileData.id, entry);
    if (result != 0 && result != kNotMember) {
        notice(0, 4, 0, L"msg_share_delete_failed");
        return;
    }
    if (result == kNotMember && member.nodeId != 0) {
        m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                       [&](const Pending& p) {
                                           return p.isGroup ? p.group.id == member.sharedUserId
                                                            : p.user.loginName == member.sharedUserLoginName;
                                       }),
                        m_pending.end());
        showTags();
    }
    if (m_members->GetCount() == 1) m_context->getShareResMgr()->cancelShare(m_node.fileData.id);
    loadSharedUsersList();
}

void ShareFrameV2::deleteAll() {
    if (!notice(1, 2, 1, L"msg_share_delete_allsharer", L"msg_share_delete_allsharer_title")) return;
    m_members->RemoveAll();
    ShareResMgr* shares = m_context->getShareResMgr();
    std::vector<ShareNode> members;
    shares->listShareMember(m_node.fileData.id, members);
    bool allGone = true;
    for (const ShareNode& member : members) {
        const int result = shares->deleteShareMember(m_node.fileData.id, memberEntry(member));
        allGone = allGone && (result == 0 || result == kNotMember);
    }
    if (allGone) {
        shares->cancelShare(m_node.fileData.id);
    } else {
        notice(0, 4, 0, L"msg_share_delete_failed");
    }
    loadSharedUsersList();
}

void ShareFrameV2::copyallClick() {
    std::vector<ShareNode> members;
    m_context->getShareResMgr()->listShareMember(m_node.fileData.id, members);
    if (members.empty()) return;
    std::wstring text;
    for (const ShareNode& member : members) text += (text.empty() ? L"" : L";") + utf8ToWide(member.sharedUserName);
    if (!copyToClipboard(text)) return;
    if (win32::clipboardText() == text) {
        notice(0, 0, 0, L"msg_share_copy_success");
    } else {
        logLine("Orvane::ShareFrameV2::copyallClick", 300, -1, "copy to clipboard error");
    }
}

void ShareFrameV2::openLinks() {
    ShowWindow(false);
    showShareLinkCountDialog(m_opener, m_context, m_node, true);
    Close(1);
}

// ---- invite area ---------------------------------------------------------------------

void ShareFrameV2::prepareInvite() {
    if (!m_menuFilled) {
        fillRoleCombo(m_menu);
        m_menu->SelectItem(defaultRoleItem(m_offered), false, false);
        m_menu->SetToolTip(m_menu->GetText());
        m_menuFilled = true;
    }
    MailMsgInfo last;
    m_context->getShareResMgr()->getMailMsgInfo(m_node.fileData.id, "share", last);
    m_messageText->showMessage(utf8ToWide(last.message));
}

void ShareFrameV2::openInviteArea() {
    m_users->SetEnabled(true);
    setShown(L"shareFrame_menulayout", true);
    setShown(L"shareFrame_messagelayout", true);
    setShown(L"shareFrame_invite", true);
    find(L"shareFrame_invite")->SetEnabled(!m_pending.empty());
    setShown(L"shareFrame_cancel", true);
    setShown(L"shareFrame_close", false);
    m_message->SetEnabled(true);
    m_inviteOpen = true;
    showBulkButtons();
    fitHeight();
}

void ShareFrameV2::closeInviteArea() {
    m_results->RemoveAll();
    m_results->SetVisible(false);
    setShown(L"shareFrame_menulayout", false);
    setShown(L"shareFrame_messagelayout", false);
    setShown(L"shareFrame_invite", false);
    setShown(L"shareFrame_cancel", false);
    setShown(L"shareFrame_close", true);
    m_inviteOpen = false;
    showBulkButtons();
    if (!m_pending.empty()) m_users->setSearchText(L"");
    fitHeight();
}

void ShareFrameV2::fitHeight() { setWindowHeight((m_inviteOpen ? kOpenHeight : kClosedHeight) + m_tagHeight); }

void ShareFrameV2::usersTextChanged() {
    if (m_skipTextChange) {
        m_skipTextChange = false;
        return;
    }
    m_results->RemoveAll();
    const std::wstring text = m_users->GetText().GetData();
    if (text.empty() || text.find_first_of(L",;") != std::wstring::npos) {
        m_results->SetVisible(false);
        return;
    }
    const std::vector<ShareUserInfo> users = findUsersNamed(m_context, text, 1);
    for (const ShareUserInfo& user : users) addUserRow(m_results, kRowSkin, this, &m_PaintManager, user);
    if (!users.empty()) placeResults();
}

void ShareFrameV2::usersBlur(POINT point) {
    if (std::wstring(m_users->GetText()).empty()) m_users->showPlaceholder();
    if (!isOver(m_results->GetPos(), point)) m_results->SetVisible(false);
}

void ShareFrameV2::placeResults() {
    m_results->SetFixedHeight(115);
    m_results->SetVisible(true);
}

void ShareFrameV2::resolveTyped() {
    std::wstring text = m_users->GetText().GetData();
    if (text.empty()) {
        notice(0, 3, 0, L"msg_share_not_set_valid_user");
        return;
    }
    while (!text.empty() && text.back() == L' ') text.pop_back();
    if (!hasRecipientSeparator(text)) {
        searchKeyword(text);
        return;
    }
    const std::string role = roleAt(m_offered, m_menu->GetCurSel());
    if (role.empty()) return;
    ResolvedRecipients found;
    runLoading([&] { found = resolveRecipients(m_context, text, role); });
    std::vector<UIShareUserInfo> groups;
    for (const GroupNode& group : found.groups) groups.push_back(shownGroupOf(group));
    addPending(found.users, groups);
    m_results->RemoveAll();
    m_results->SetVisible(false);
    if (!found.notFound.empty()) notice(0, 3, 0, L"msg_share_batch_add");
    m_skipTextChange = true;
    m_users->setSearchText(joinRecipientTokens(found.notFound).c_str());
}

void ShareFrameV2::searchKeyword(const std::wstring& keyword) {
    m_results->RemoveAll();
    std::vector<GroupNode> groups;
    std::vector<ShareUserInfo> users;
    runLoading([&] { findRecipients(m_context, keyword, groups, users); });
    const int rows = fillResultRows(m_results, kRowSkin, this, &m_PaintManager, groups, users);
    if (rows == 0) {
        notice(0, 4, 0, L"msg_share_not_found");
        m_results->SetVisible(false);
    } else if (rows == 1) {
        pickResult(m_results->GetItemAt(0));
    } else {
        placeResults();
    }
}

void ShareFrameV2::pickResult(DuiLib::CControlUI* control) {
    auto* row = dynamic_cast<ShareFrameListContainerElement*>(control);
    if (row == nullptr) return;
    if (!row->user().loginName.empty()) {
        addPending({row->user()}, {});
    } else if (row->shownUser().id != 0) {
        addPending({}, {row->shownUser()});
    }
    m_skipTextChange = true;
    m_users->setSearchText(L"");
    m_results->RemoveAll();
    m_results->SetVisible(false);
}

ShareNode ShareFrameV2::makeShareNode(int64_t id, const std::string& name, const std::string& login,
                                      const std::string& dept, const std::string& role, const std::string& type) {
    ShareNode node;
    node.nodeId = m_node.fileData.id;
    node.nodeType = m_node.fileData.type;
    node.ownerId = m_context->getUserInfoMgr()->getUserId();
    node.ownerName = wideToUtf8(m_context->getUserInfoMgr()->getUserName());
    node.sharedUserId = id;
    node.sharedUserType = type;
    node.sharedUserName = name;
    node.sharedUserLoginName = login;
    node.sharedDepartment = dept;
    node.nodeName = wideToUtf8(m_node.fileData.name);
    node.nodeExtraInt = m_node.fileData.extraInt;
    node.nodeExtraInt64 = m_node.fileData.extraInt64;
    node.roleName = role;
    return node;
}

bool ShareFrameV2::isPending(const ShareNode& node) const {
    return std::any_of(m_pending.begin(), m_pending.end(), [&](const Pending& p) {
        if (p.node.sharedUserType != node.sharedUserType) return false;
        if (node.sharedUserId != 0) return p.node.sharedUserId == node.sharedUserId;
        return p.node.sharedUserLoginName == node.sharedUserLoginName;
    });
}

int ShareFrameV2::addPending(const std::vector<ShareUserInfo>& users, const std::vector<UIShareUserInfo>& groups) {
    const wchar_t* refusal = nullptr;
    for (const ShareUserInfo& user : users) {
        Pending entry;
        entry.user = user;
        entry.node = makeShareNode(user.id, user.name, user.loginName, user.departmentPath, user.role, "user");
        if (isPending(entry.node)) {
            refusal = L"msg_share_has_shared";
        } else if (entry.node.sharedUserLoginName == entry.node.ownerName) {
            refusal = L"msg_share_not_share_myself";
        }
        if (refusal != nullptr) break;
        m_pending.push_back(entry);
    }
    for (size_t i = 0; refusal == nullptr && i < groups.size(); ++i) {
        Pending entry;
        entry.isGroup = true;
        entry.group = groups[i];
        const std::string name = wideToUtf8(groups[i].name);
        entry.node = makeShareNode(groups[i].id, name, name, wideToUtf8(groups[i].description),
                                   wideToUtf8(groups[i].role), "group");
        if (isPending(entry.node)) {
            refusal = L"msg_share_has_shared";
            break;
        }
        m_pending.push_back(entry);
    }
    // Everyone added before a refusal is shown as well.
    showTags();
    if (refusal == nullptr) return 0;
    notice(0, 4, 1, refusal);
    m_skipTextChange = true;
    return -1;
}

void ShareFrameV2::showTags() {
    std::vector<UIShareUserInfo> shown;
    for (const Pending& p : m_pending) {
        UIShareUserInfo tag;
        tag.id = p.node.sharedUserId;
        tag.name = utf8ToWide(p.node.sharedUserName);
        shown.push_back(tag);
    }
    int height = 0;
    m_tags->setUsers(shown, height);
    m_tags->SetFixedHeight(height);
    m_tags->SetVisible(height != 0);
    m_userLayout->SetFixedHeight(height + kUserLayoutExtra);
    if (DuiLib::CControlUI* row = m_userLayout->GetParent()) row->SetFixedHeight(height + kUserLayoutExtra);
    m_tagHeight = height;
    fitHeight();
    if (DuiLib::CControlUI* button = find(L"shareFrame_invite")) button->SetEnabled(height != 0);
}

void ShareFrameV2::removePending(size_t position) {
    if (position >= 1 && position <= m_pending.size()) {
        m_pending.erase(m_pending.begin() + static_cast<std::ptrdiff_t>(position - 1));
    }
    showTags();
    m_users->setSearchText(L"");
}


void ShareFrameV2::invite() {
    m_users->SetEnabled(false);
    m_message->SetEnabled(false);
    const std::string role = roleAt(m_offered, m_menu->GetCurSel());
    if (m_pending.empty() || role.empty()) {
        notice(0, 3, 0, L"msg_share_not_set_valid_user");
        m_users->SetEnabled(true);
        m_message->SetEnabled(true);
        return;
    }
    std::vector<ShareNodeEx> entries;
    for (const Pending& p : m_pending) {
        if (p.isGroup) continue;
        ShareNodeEx entry;
        entry.id = p.user.id;
        entry.type = "user";
        entry.role = role;
        entry.name = p.user.loginName;
        entry.extraInfo = p.user.extraInfo;
        entries.push_back(entry);
    }
    for (const Pending& p : m_pending) {
        if (!p.isGroup) continue;
        ShareNodeEx entry;
        entry.id = p.group.id;
        entry.type = "group";
        entry.role = role;
        entries.push_back(entry);
    }
    const std::string message = m_messageTyped ? wideToUtf8(m_messageText->message()) : std::string();
    int result = -1;
    runLoading([&] {
        result = m_context->getShareResMgr()->setShareRole(m_node.fileData.id, entries, m_node.fileData.type,
                                                           m_node.fileData.name, message);
    });
    m_users->SetEnabled(true);
    m_message->SetEnabled(true);
    if (result != 0) {
        // The people stay pending, so the invitation can be sent again.
        notice(0, 4, 0, L"msg_share_invite_failed");
        return;
    }
    m_pending.clear();
    showTags();
    loadSharedUsersList();
    NotifyCommand begun(kInviteNotice, L"begin", L"", L"", L"", L"", L"", L"");
    m_context->getNotifyMgr()->notify(begun);
    m_messageText->showPlaceholder();
    m_messageTyped = false;
    closeInviteArea();
}

}  // namespace Orvane
