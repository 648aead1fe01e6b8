#pragma once
// SendShareLinkDialog: mails one share link to chosen users and to every member of chosen
// groups, with an optional message that is remembered for the item. Recipients are found
// by name (one keyword with a drop-down, or a typed list of names). Interface thread only;
// the opener deletes the object after run.
#include <memory>
#include <string>
#include <vector>

#include "foundation/FileRecords.h"
#include "foundation/ShareRecords.h"
#include "foundation/UserRecords.h"
#include "platform/tomrel/TomrelRecords.h"
#include "ui/sharing/MessageBoxText.h"
#include "ui/sharing/ShareDialog.h"

class UserContext;
namespace DuiLib {
class CListUI;
class CRichEditUI;
}  // namespace DuiLib

namespace Orvane {

class CSearchTxtUI;
class CUserListControlUI;

class SendShareLinkDialog : public ShareDialog {
public:
    static constexpr const wchar_t* kClassName = L"SendShareLinkDialog";
    static constexpr int kListHeight = 115;

    // One chosen recipient: a user, or a group whose members get the mail.
    struct Recipient {
        bool isGroup = false;
        ShareUserInfo user;
        GroupNode group;
        int64_t id() const { return isGroup ? group.id : user.id; }
        std::string name() const { return isGroup ? group.name : user.name; }
    };

    SendShareLinkDialog(UserContext* context, const ShareLinkNode& link, const UIFileNode& node);

    void run(HWND owner);
    const std::vector<Recipient>& recipients() const { return m_recipients; }

protected:
    LPCTSTR GetWindowClassName() const override { return kClassName; }
    DuiLib::CDuiString GetSkinFile() override { return L"SendShareLinkDialog.xml"; }
    void InitWindow() override;
    void Notify(DuiLib::TNotifyUI& msg) override;

private:
    void onClick(const std::wstring& name);
    void usersFocus();
    void usersBlur(POINT point);
    void usersTextChanged();
    void resolveUsers();
    void searchKeyword(const std::wstring& keyword);
    void resolveList(const std::wstring& text);
    void pickResult(DuiLib::CControlUI* row);
    // Adds the recipients in order up to the first one already chosen (or the user
    // himself), shows every one added, and answers false when one was refused.
    bool addRecipients(const std::vector<Recipient>& added);
    void showRecipients();
    void removeRecipient(size_t position);
    void clearResults();
    void sendMail();
    // Sends the mail to one address; false when the server refused it.
    bool mailTo(MailRequest& mail, const std::string& address, const std::string& message);
    // The members' addresses of one group, page by page; false when they cannot be listed.
    bool groupAddresses(const GroupNode& group, std::vector<std::string>& addresses);

    UserContext* m_context;
    ShareLinkNode m_link;
    UIFileNode m_node;
    std::vector<Recipient> m_recipients;
    bool m_skipTextChange = false;
    int m_baseHeight = 0;

    CSearchTxtUI* m_users = nullptr;
    DuiLib::CListUI* m_results = nullptr;
    DuiLib::CRichEditUI* m_message = nullptr;
    std::unique_ptr<MessageBoxText> m_messageText;
    DuiLib::CControlUI* m_send = nullptr;
    DuiLib::CControlUI* m_area = nullptr;
    CUserListControlUI* m_list = nullptr;
};

}  // namespace Orvane
