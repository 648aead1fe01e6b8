#include "ui/sharing/SendShareLinkDialog.h"

#include <algorithm>

#include "foundation/LangText.h"
#include "foundation/LogAssist.h"
#include "foundation/StrUtil.h"
#include "platform/duilib/UIList.h"
#include "platform/duilib/UIRichEdit.h"
#include "platform/tomrel/GroupResMgr.h"
#include "platform/tomrel/ShareResMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "ui/sharing/RecipientRows.h"
#include "ui/sharing/RecipientSearch.h"
#include "ui/sharing/ShareLinkText.h"
#include "ui/toolkit/SearchTxt.h"
#include "ui/toolkit/ShareElements.h"
#include "ui/toolkit/UserListControl.h"

namespace Orvane {
namespace {

constexpr int kAreaExtra = 31;
const RecipientRowSkin kRowSkin{L"sendShareLinkListItem.xml", L"sendShareLink_listItem_user",
                                L"sendShareLink_listItem_dept"};

std::wstring common(const wchar_t* key) { return globalLangText().getCommonText(key); }

void logError(const char* text) {
    CLogAssist::WriteLog("Orvane::SendShareLinkDialog::sendMail", __LINE__, "SendShareLink", 300, -1, "%s", text);
}

}  // namespace

SendShareLinkDialog::SendShareLinkDialog(UserContext* context, const ShareLinkNode& link, const UIFileNode& node)
    : m_context(context), m_link(link), m_node(node) {}

void SendShareLinkDialog::run(HWND owner) { runModal(owner, kClassName); }

void SendShareLinkDialog::InitWindow() {
    DuiLib::CControlUI* url = find(L"SendShareLink_url");
    DuiLib::CControlUI* detail = find(L"SendShareLink_urlDetail");
    m_users = findAs<CSearchTxtUI>(L"SendShareLink_users");
    m_results = findAs<DuiLib::CListUI>(L"SendShareLink_listUserView");
    m_message = findAs<DuiLib::CRichEditUI>(L"SendShareLink_messsage");
    m_send = find(L"SendShareLink_send");
    m_area = find(L"SendShareLink_userArea");
    m_list = findAs<CUserListControlUI>(L"SendShareLink_list");
    if (!url || !detail || !m_users || !m_results || !m_message || !m_send || !m_area || !m_list) {
        m_users = nullptr;
        return;
    }
    m_baseHeight = windowHeight();
    url->SetText(utf8ToWide(m_link.url).c_str());
    const LinkSummary summary = linkSummaryOf(m_link, globalLangText().getLanguage());
    detail->SetText(summary.rich.c_str());
    detail->SetToolTip(summary.plain.c_str());
    makeNotices();
    m_users->setPlaceholder(common(L"comment_inputuserid_teamspace").c_str());
    m_users->setSearchText(L"");
    MailMsgInfo last;
    m_context->getShareResMgr()->getMailMsgInfo(m_node.fileData.id, "link", last);
    m_messageText = std::make_unique<MessageBoxText>(m_message, common(L"sendlink_add_message"));
    m_messageText->showMessage(utf8ToWide(last.message));
    showRecipients();
}

void SendShareLinkDialog::Notify(DuiLib::TNotifyUI& msg) {
    if (msg.pSender == nullptr || m_users == nullptr) return ShareDialog::Notify(msg);
    const std::wstring name = msg.pSender->GetName().GetData();
    const bool onUsers = msg.pSender == m_users, onMessage = msg.pSender == m_message;
    if (msg.sType == DUI_MSGTYPE_CLICK) {
        onClick(name);
    } else if (msg.sType == DUI_MSGTYPE_SETFOCUS) {
        if (onUsers) usersFocus();
        if (onMessage) m_messageText->enter();
    } else if (msg.sType == DUI_MSGTYPE_KILLFOCUS) {
        if (onUsers) usersBlur(msg.ptMouse);
        if (onMessage) m_messageText->leave();
    } else if (msg.sType == DUI_MSGTYPE_RETURN) {
        if (onUsers) resolveUsers();
        if (onMessage) m_messageText->newLine();
    } else if (msg.sType == DUI_MSGTYPE_TEXTCHANGED && onUsers) {
        usersTextChanged();
    } else if (msg.sType == DUI_MSGTYPE_ITEMCLICK && name == L"sendShareLink_listItem") {
        pickResult(msg.pSender);
    }
    ShareDialog::Notify(msg);
}

void SendShareLinkDialog::onClick(const std::wstring& name) {
    static const std::wstring kDelete = L"userDelete_";
    if (name == L"SendShareLink_close_btn" || name == L"SendShareLink_cancel") {
        Close(1);
    } else if (name == L"SendShareLink_send") {
        sendMail();
    } else if (name.compare(0, kDelete.size(), kDelete) == 0) {
        removeRecipient(static_cast<size_t>(std::wcstol(name.c_str() + kDelete.size(), nullptr, 10)));
    }
}

void SendShareLinkDialog::usersFocus() {
    m_users->SetEnabled(true);
    m_send->SetEnabled(!m_recipients.empty());
}

void SendShareLinkDialog::usersBlur(POINT point) {
    if (std::wstring(m_users->GetText()).empty()) m_users->showPlaceholder();
    if (!isOver(m_results->GetPos(), point)) m_results->SetVisible(false);
}

void SendShareLinkDialog::usersTextChanged() {
    if (m_skipTextChange) {
        m_skipTextChange = false;
        return;
    }
    clearResults();
    const std::wstring text = m_users->GetText().GetData();
    if (text.empty() || text.find_first_of(L",;") != std::wstring::npos) return;
    for (const ShareUserInfo& user : findUsersNamed(m_context, text, 1)) {
        addUserRow(m_results, kRowSkin, this, &m_PaintManager, user);
    }
    m_results->SetVisible(m_results->GetCount() > 0);
}

void SendShareLinkDialog::clearResults() {
    m_results->RemoveAll();
    m_results->SetVisible(false);
}

void SendShareLinkDialog::resolveUsers() {
    std::wstring text = m_users->GetText().GetData();
    if (text.empty()) {
        notice(0, 3, 1, L"msg_share_not_set_valid_user");
        return;
    }
    text.erase(std::remove(text.begin(), text.end(), L' '), text.end());
    if (hasRecipientSeparator(text)) {
        resolveList(text);
    } else {
        searchKeyword(text);
    }
}

void SendShareLinkDialog::searchKeyword(const std::wstring& keyword) {
    clearResults();
    std::vector<GroupNode> groups;
    std::vector<ShareUserInfo> users;
    runLoading([&] { findRecipients(m_context, keyword, groups, users); });
    const int rows = fillResultRows(m_results, kRowSkin, this, &m_PaintManager, groups, users);
    if (rows == 0) {
        notice(0, 4, 1, L"msg_share_not_found");
    } else if (rows == 1) {
        pickResult(m_results->GetItemAt(0));
    } else {
        m_results->SetFixedHeight(kListHeight);
        m_results->SetVisible(true);
        m_results->SelectItem(0);
    }
}

void SendShareLinkDialog::resolveList(const std::wstring& text) {
    ResolvedRecipients found;
    runLoading([&] { found = resolveRecipients(m_context, text, m_link.role); });
    std::vector<Recipient> added;
    for (const ShareUserInfo& user : found.users) added.push_back(Recipient{false, user, GroupNode{}});
    for (const GroupNode& group : found.groups) added.push_back(Recipient{true, ShareUserInfo{}, group});
    addRecipients(added);
    clearResults();
    m_skipTextChange = true;
    m_users->setSearchText(joinRecipientTokens(found.notFound).c_str());
    if (!found.notFound.empty()) notice(0, 4, 1, L"msg_share_batch_add");
}

void SendShareLinkDialog::pickResult(DuiLib::CControlUI* control) {
    auto* row = dynamic_cast<ShareFrameListContainerElement*>(control);
    if (row == nullptr) return;
    Recipient picked;
    if (!row->user().loginName.empty()) {
        picked.user = row->user();
        picked.user.role = m_link.role;
    } else {
        picked.isGroup = true;
        picked.group.id = row->shownUser().id;
        picked.group.name = wideToUtf8(row->shownUser().name);
        picked.group.description = wideToUtf8(row->shownUser().description);
    }
    addRecipients({picked});
    m_skipTextChange = true;
    m_users->setSearchText(L"");
    clearResults();
}

bool SendShareLinkDialog::addRecipients(const std::vector<Recipient>& added) {
    const std::string self = wideToUtf8(m_context->getUserInfoMgr()->getUserName());
    const wchar_t* refusal = nullptr;
    for (const Recipient& recipient : added) {
        const bool chosen = std::any_of(m_recipients.begin(), m_recipients.end(), [&](const Recipient& r) {
            return r.isGroup == recipient.isGroup && r.id() == recipient.id();
        });
        if (chosen) {
            refusal = L"msg_share_has_shared";
        } else if (!recipient.isGroup && recipient.user.loginName == self) {
            refusal = L"msg_share_not_share_myself";
        }
        if (refusal != nullptr) break;
        m_recipients.push_back(recipient);
    }
    showRecipients();
    if (refusal == nullptr) return true;
    notice(0, 4, 1, refusal);
    m_skipTextChange = true;
    return false;
}

void SendShareLinkDialog::showRecipients() {
    std::vector<UIShareUserInfo> shown;
    for (const Recipient& recipient : m_recipients) {
        UIShareUserInfo entry;
        entry.id = recipient.id();
        entry.name = utf8ToWide(recipient.name());
        shown.push_back(entry);
    }
    int height = 0;
    m_list->setUsers(shown, height);
    m_list->SetFixedHeight(height);
    m_list->SetVisible(height != 0);
    m_area->SetFixedHeight(height + kAreaExtra);
    setWindowHeight(m_baseHeight + height);
    m_send->SetEnabled(!m_recipients.empty());
}

void SendShareLinkDialog::removeRecipient(size_t position) {
    if (position < 1 || position > m_recipients.size()) return;
    m_recipients.erase(m_recipients.begin() + static_cast<std::ptrdiff_t>(position - 1));
    showRecipients();
}


bool SendShareLinkDialog::mailTo(MailRequest& mail, const std::string& address, const std::string& message) {
    mail.recipient = address;
    ShareResMgr* shares = m_context->getShareResMgr();
    if (shares->sendEmail(mail) != 0) return false;
    MailMsgInfo info;
    info.userId = m_context->getUserInfoMgr()->getUserId();
    info.type = "link";
    info.nodeId = m_node.fileData.id;
    info.message = message;
    shares->setMailMsgInfo(m_node.fileData.id, info);
    return true;
}

bool SendShareLinkDialog::groupAddresses(const GroupNode& group, std::vector<std::string>& addresses) {
    PageParam page;
    int64_t total = 0;
    bool listed = true;
    for (;;) {
        std::list<ShareUserInfo> members;
        if (m_context->getGroupMgr()->listGroupMembers(group, "", "all", page, total, members) != 0) return false;
        for (const ShareUserInfo& member : members) {
            std::list<ShareUserInfo> entries;
            if (m_context->getShareResMgr()->listDomainUsers(member.loginName, entries, 100) != 0) {
                logError("listDomainUsers is failed.");
                listed = false;
                continue;
            }
            // The directory also answers logins that merely contain the text.
            auto exact = std::find_if(entries.begin(), entries.end(),
                                      [&](const ShareUserInfo& entry) { return entry.loginName == member.loginName; });
            if (exact == entries.end()) {
                logError("shareUserInfos is NULL.");
            } else if (exact->email.empty()) {
                logError("mailto is empty.");
            } else {
                addresses.push_back(exact->email);
            }
        }
        page.offset += static_cast<int64_t>(members.size());
        if (members.empty() || page.offset >= total) break;
    }
    return listed;
}

void SendShareLinkDialog::sendMail() {
    ShareLinkNode fresh;
    if (m_context->getShareResMgr()->getLinkInfo(m_node.fileData.id, m_link.linkCode, fresh) != 0) {
        notice(0, 4, 1, L"msg_share_send_mail_failed");
        return;
    }
    const std::string message = wideToUtf8(m_messageText->message());
    MailRequest mail;
    mail.type = "link";
    mail.link.message = message;
    mail.link.fileName = wideToUtf8(m_node.fileData.name);
    mail.link.sender = wideToUtf8(m_context->getUserInfoMgr()->getUserName());
    mail.link.plainAccessCode = fresh.plainAccessCode;
    mail.link.effectiveAt = fresh.effectiveAt;
    mail.link.expireAt = fresh.expireAt;
    mail.link.linkUrl = fresh.url;
    bool allSent = true;
    for (const Recipient& recipient : m_recipients) {
        if (!recipient.isGroup) allSent = mailTo(mail, recipient.user.email, message) && allSent;
    }
    for (const Recipient& recipient : m_recipients) {
        if (!recipient.isGroup) continue;
        std::vector<std::string> addresses;
        allSent = groupAddresses(recipient.group, addresses) && allSent;
        for (const std::string& address : addresses) allSent = mailTo(mail, address, message) && allSent;
    }
    if (!allSent) notice(0, 4, 1, L"msg_share_send_mail_failed");
    Close(1);
}

}  // namespace Orvane
