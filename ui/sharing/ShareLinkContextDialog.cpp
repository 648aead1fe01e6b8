/*
 * Runs the settings of one share link from opening to saving. InitWindow looks up the controls,
 * then reads the given link or creates a new one, and loadLink shows it; edits stay in the
 * controls until saveLink checks them and writes them in one server call. m_link is the shared
 * record, and its createdAt is the base of the fixed periods, both while the user picks one and
 * when it is saved. m_keepLink decides whether closeWith deletes the link. Finish, copy and send
 * go on only when saveLink returns 0.
 */
#include "ui/sharing/ShareLinkContextDialog.h"

#include <cwctype>

#include "foundation/LangText.h"
#include "foundation/LogAssist.h"
#include "foundation/StrUtil.h"
#include "platform/duilib/UICheckBox.h"
#include "platform/duilib/UICombo.h"
#include "platform/duilib/UIDateTime.h"
#include "platform/tomrel/ShareResMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "ui/sharing/ClipboardText.h"
#include "ui/sharing/SendShareLinkDialog.h"
#include "ui/sharing/ShareLinkText.h"
#include "ui/sharing/ShareLinkTime.h"
#include "ui/toolkit/DialogSysCommand.h"
#include "ui/toolkit/SearchTxt.h"

namespace Orvane {
namespace {

// After this result InitWindow shows its own notice and closes the dialog without loading a link.
constexpr int kTooManyLinks = -1008;
// Indexed by Validity, so the order must follow that enum: kPeriods[kThreeDays] is entry 2, three
// days. Entry 0 only fills the place of kNoLimit. kOneMonth has no entry because months differ in
// length; monthEnd works it out.
constexpr int64_t kPeriods[] = {0, kLinkTicksPerDay, 3 * kLinkTicksPerDay, 7 * kLinkTicksPerDay};

bool checked(DuiLib::CCheckBoxUI* box) { return box->GetCheck(); }

}  // namespace

ShareLinkContextDialog::ShareLinkContextDialog(UserContext* context, const UIFileNode& node, HWND parent)
    : m_context(context), m_node(node), m_parent(parent) {}

// The answer is m_result, not the value the modal loop ended with, so a path that should report
// something else must set m_result before it closes.
int ShareLinkContextDialog::run() {
    if (runModal(m_parent, L"ShareLinkDialog") == static_cast<UINT>(-1)) return kClosed;
    return m_result;
}

// Returns false when the skin lacks a required control, and InitWindow then closes the dialog.
// Later methods use these pointers without a null check, so a control added to them belongs in the
// test below as well.
bool ShareLinkContextDialog::findControls() {
    makeNotices();
    m_url = find(L"ShareLinkDialog_EditUrl");
    m_code = findAs<CSearchTxtUI>(L"ShareLinkDialog_EditCode");
    m_email = findAs<CSearchTxtUI>(L"ShareLinkDialog_EditEmail");
    m_preview = findAs<DuiLib::CCheckBoxUI>(L"ShareLinkDialog_CheckPreview");
    m_download = findAs<DuiLib::CCheckBoxUI>(L"ShareLinkDialog_CheckDownload");
    m_upload = findAs<DuiLib::CCheckBoxUI>(L"ShareLinkDialog_CheckUpload");
    m_useCode = findAs<DuiLib::CCheckBoxUI>(L"ShareLinkDialog_CheckUseCode");
    m_dynamicCode = findAs<DuiLib::CCheckBoxUI>(L"ShareLinkDialog_CheckDynamicCode");
    m_time = findAs<DuiLib::CComboUI>(L"ShareLinkDialog_ComboTime");
    m_start = findAs<DuiLib::CDateTimeUI>(L"ShareLinkDialog_StartDateTime");
    m_stop = findAs<DuiLib::CDateTimeUI>(L"ShareLinkDialog_StopDateTime");
    const wchar_t* const layouts[] = {L"ShareLinkDialog_LabelTitle", L"ShareLinkDialog_LayoutSwitch",
                                      L"ShareLinkDialog_LayoutCode", L"ShareLinkDialog_LayoutEmail",
                                      L"ShareLinkDialog_LayoutTime", L"ShareLinkDialog_BtnRefresh",
                                      L"ShareLinkDialog_ctlRefresh"};
    // These are only tested for presence, not stored, because the code reaches them by name when
    // it shows or hides them.
    for (const wchar_t* name : layouts) {
        if (find(name) == nullptr) return false;
    }
    if (!m_url || !m_code || !m_email || !m_preview || !m_download || !m_upload || !m_useCode || !m_dynamicCode ||
        !m_time || !m_start || !m_stop) {
        return false;
    }
    for (CSearchTxtUI* edit : {m_code, m_email}) {
        edit->setPlaceholder(L"");
        edit->setSearchText(L"");
    }
    setShown(L"ShareLinkDialog_LayoutCode", false);
    setShown(L"ShareLinkDialog_LayoutEmail", false);
    const wchar_t* type = globalLangText().getLanguage() == LangText::Chinese ? L"1" : L"0";
    m_start->SetAttribute(L"languagetype", type);
    m_stop->SetAttribute(L"languagetype", type);
    // The last argument mutes the select event. With it, Notify would run checkValidity before
    // m_link has been loaded.
    m_time->SelectItem(kNoLimit, false, false);
    return true;
}

// A code given through setLinkCode means an edit of that link. Without one a link is created on
// the server at once, so that the dialog has an address to show before anything is saved.
void ShareLinkContextDialog::InitWindow() {
    if (!findControls()) {
        Close(kClosed);
        return;
    }
    ShareResMgr* shares = m_context->getShareResMgr();
    const int config = shares->getServerConfig(m_config);
    if (config != 0) {
        CLogAssist::WriteLog("Orvane::ShareLinkContextDialog::InitWindow", __LINE__, "ShareLinkDialog", 300, config,
                             "getServerConfig failed.");
    }
    int result = 0;
    if (!m_linkCode.empty()) {
        // Set before the read, so that closing the dialog cannot delete an existing link even when
        // reading it fails.
        m_keepLink = true;
        result = shares->getLinkInfo(m_node.fileData.id, wideToUtf8(m_linkCode), m_link);
        if (result != 0) {
            // An edit that cannot read its link must not quietly make a new open one.
            notice(0, 4, 0, L"msg_share_get_link_failed");
            return;
        }
        if (m_link.accessCodeMode.empty()) result = shares->createShareLinkEx(m_node.fileData.id, "static", m_link);
    } else {
        // Until it is saved or copied, the new link belongs to this dialog alone, and closeWith
        // deletes it while this is false.
        m_keepLink = false;
        result = shares->createShareLinkEx(m_node.fileData.id, "static", m_link);
    }
    if (result == kTooManyLinks) {
        notice(0, 3, 0, L"msg_share_share_too_much");
        Close(kClosed);
    } else if (result == 0) {
        loadLink();
    }
}

// Fills the controls from m_link and m_config. The order matters: a generated code goes in first,
// the link's own code replaces it, and mail mode comes last because it hides the code layout that
// the step before may have shown.
void ShareLinkContextDialog::loadLink() {
    m_url->SetText(utf8ToWide(m_link.url).c_str());
    const bool generated = m_config.accessCodeGenerated != 0;
    m_code->SetReadOnly(generated);
    setShown(L"ShareLinkDialog_BtnRefresh", generated);
    setShown(L"ShareLinkDialog_ctlRefresh", generated);
    // For a link without a code the generated one just waits in the box; codeOf drops it as long
    // as the use-code box is off.
    if (generated) {
        setShown(L"label_input_code", false);
        refreshAccessCode();
    }
    if (!m_link.plainAccessCode.empty()) {
        // The second argument mutes the event, so onSelectChanged does not run and the layouts
        // have to be switched by hand here.
        m_useCode->SetCheck(true, false);
        setShown(L"ShareLinkDialog_LayoutCode", true);
        setShown(L"ShareLinkDialog_LayoutSwitch", true);
        m_code->setSearchText(utf8ToWide(m_link.plainAccessCode).c_str());
    }
    if (std::wstring(m_code->GetText()).empty() && !m_keepLink && generated) refreshAccessCode();
    if (m_link.accessCodeMode == "mail") {
        m_useCode->SetCheck(true, false);
        m_dynamicCode->SetCheck(true, false);
        setShown(L"ShareLinkDialog_LayoutSwitch", true);
        setShown(L"ShareLinkDialog_LayoutCode", false);
        setShown(L"ShareLinkDialog_LayoutEmail", true);
        std::string emails;
        for (const std::string& email : m_link.emails) emails += email;
        m_email->setSearchText(utf8ToWide(emails).c_str());
    }
    // A dynamic code is a kind of access code, so its box can be used only while the use-code box
    // is ticked; onSelectChanged keeps the same rule.
    m_dynamicCode->SetEnabled(m_useCode->GetCheck());
    showValidity(m_link);
    const LinkRights rights = linkRightsOf(m_link.role);
    if (rights.known) {
        m_upload->SetCheck(rights.upload, false);
        m_download->SetCheck(rights.download, false);
        m_preview->SetCheck(rights.preview, false);
    }
    m_upload->SetVisible(!isFile());
}

// Finds the combo item that matches the stored times. If either time is 0, the kNoLimit chosen in
// findControls stays selected.
void ShareLinkContextDialog::showValidity(const ShareLinkNode& link) {
    if (link.effectiveAt == 0 || link.expireAt == 0) return;
    const int64_t length = link.expireAt - link.effectiveAt;
    // Only the length is compared, and it must match exactly: a link that runs from S to S plus
    // three days gives kPeriods[2], so item 2, kThreeDays, is selected.
    for (int item = kOneDay; item <= kSevenDays; ++item) {
        if (length == kPeriods[item]) {
            m_time->SelectItem(item, false, false);
            return;
        }
    }
    // A month is recognised by its end instead of its length. validityOf stores monthEnd() itself
    // as the end, so the two are equal while createdAt is unchanged.
    if (link.expireAt == monthEnd()) {
        m_time->SelectItem(kOneMonth, false, false);
        return;
    }
    // The event is muted here too, so checkValidity does not open the time layout and the next
    // line must.
    m_time->SelectItem(kCustom, false, false);
    setShown(L"ShareLinkDialog_LayoutTime", true);
    SYSTEMTIME start = toLocal(link.effectiveAt), end = toLocal(link.expireAt);
    m_start->SetTime(&start);
    m_stop->SetTime(&end);
}

int64_t ShareLinkContextDialog::toTicks(const SYSTEMTIME& local) {
    int64_t ticks = 0;
    if (!localTimeToTicks(local, ticks)) {
        notice(0, 3, 0, L"msg_share_get_timezone_failed");
        return 0;
    }
    return ticks;
}

SYSTEMTIME ShareLinkContextDialog::toLocal(int64_t ticks) {
    SYSTEMTIME local;
    if (!ticksToLocalTime(ticks, local)) notice(0, 3, 0, L"msg_share_get_timezone_failed");
    return local;
}

// The way through SYSTEMTIME cuts off whatever is finer than a millisecond. checkValidity and
// validityOf both start from this value, so they agree on when a period ends.
int64_t ShareLinkContextDialog::periodStart() { return toTicks(toLocal(m_link.createdAt)); }

// Counts from the creation of the link, not from today, so the end does not move when the link is
// edited later.
int64_t ShareLinkContextDialog::monthEnd() {
    int64_t end = 0;
    if (!oneMonthAfter(m_link.createdAt, end)) notice(0, 3, 0, L"msg_share_get_timezone_failed");
    return end;
}

// Runs when the user picks a validity item and refuses a period that is already over. For a link
// created on 1 March at 10:00, picking kThreeDays on 5 March fails, since that period ended on 4
// March at 10:00.
void ShareLinkContextDialog::checkValidity() {
    const int item = m_time->GetCurSel();
    const int64_t now = toTicks(localNow());
    bool invalid = false;
    if (item >= kOneDay && item <= kSevenDays) invalid = now > periodStart() + kPeriods[item];
    if (item == kOneMonth) invalid = now > monthEnd();
    setShown(L"ShareLinkDialog_LayoutTime", item == kCustom);
    if (invalid) {
        notice(0, 3, 0, L"msg_share_date_is_invalid");
        // The event is left on here: the selection comes back through Notify as kCustom, which
        // shows the time layout and is not tested for expiry, so this does not loop.
        m_time->SelectItem(kCustom, false, true);
    }
}

// Keeps the rights boxes in combinations that fit together: download needs preview, and next to
// upload the two are ticked or cleared as a pair. For example, ticking upload while only preview
// is on also ticks download. The corrections are made with muted events, so they do not call this
// method again.
void ShareLinkContextDialog::onSelectChanged(DuiLib::CControlUI* sender) {
    if (sender == m_preview) {
        if (checked(m_upload)) {
            m_download->SetCheck(checked(m_preview), false);
        } else if (!checked(m_preview)) {
            m_download->SetCheck(false, false);
        }
    } else if (sender == m_download) {
        if (checked(m_upload)) {
            m_preview->SetCheck(checked(m_download), false);
        } else if (checked(m_download)) {
            m_preview->SetCheck(true, false);
        }
    } else if (sender == m_upload) {
        if (checked(m_upload) && checked(m_preview)) m_download->SetCheck(true, false);
    } else if (sender == m_useCode) {
        const bool on = checked(m_useCode);
        if (!on) m_dynamicCode->SetCheck(false, false);
        m_dynamicCode->SetEnabled(on);
        setShown(L"ShareLinkDialog_LayoutSwitch", on);
        setShown(L"ShareLinkDialog_LayoutCode", on);
        // Right for both states: switching the code off clears the dynamic box, so switching it on
        // again starts with the code layout.
        setShown(L"ShareLinkDialog_LayoutEmail", false);
    } else if (sender == m_dynamicCode) {
        setShown(L"ShareLinkDialog_LayoutCode", !checked(m_dynamicCode));
        setShown(L"ShareLinkDialog_LayoutEmail", checked(m_dynamicCode));
    }
}

// The upload box is hidden for a file but may still be ticked, so it counts only for folders. An
// empty role means that the ticked rights make up no role, and saving stops.
bool ShareLinkContextDialog::rightsRole(std::string& role) {
    role = linkRoleOf(checked(m_preview), checked(m_download), checked(m_upload) && !isFile());
    if (!role.empty()) return true;
    notice(0, 3, 0, L"msg_share_select_authority_of_sharelink_user");
    return false;
}

// Gives the code to be stored, empty when the use-code box is off. False means a notice has been
// shown and nothing may be saved.
bool ShareLinkContextDialog::codeOf(std::wstring& code) {
    code = m_code->GetText().GetData();
    if (!checked(m_useCode)) {
        m_dynamicCode->SetCheck(false, false);
        code.clear();
    }
    // The box can hold its hint text instead of input, which must count as no code or it would be
    // stored as one.
    const bool missing = code.empty() || code == globalLangText().getCommonText(L"comment_inputcode");
    const bool dynamic = checked(m_dynamicCode);
    if (missing && checked(m_useCode) && !dynamic) {
        notice(0, 3, 0, L"msg_share_code_not_null");
        return false;
    }
    // Only typed codes are tested for their form. Generated codes skip the test, and so does
    // dynamic mode, where saveLink stores no code from this box.
    if (m_config.accessCodeGenerated == 0 && !dynamic && !isPlainAccessCode(code)) {
        notice(0, 3, 0, L"msg_share_set_error_text");
        return false;
    }
    if (missing) code.clear();
    return true;
}

// Accepts one address, with a semicolon allowed at its end. In "x;" the separator is at 1 and 1 +
// 1 is not below the size 2, so it passes; in "x;y" 2 is below 3, so it is refused. The semicolon
// stays in the result, and saveLink cuts it off.
bool ShareLinkContextDialog::emailOf(std::wstring& email) {
    email = trimmed(m_email->GetText().GetData());
    const size_t separator = email.find(L';');
    if (separator != std::wstring::npos && separator + 1 < email.size()) {
        notice(0, 4, 0, L"msg_share_mail_only_one_email_address");
        return false;
    }
    if (!isValidEmail(email)) {
        notice(0, 4, 0, L"msg_share_mail_is_invalid");
        return false;
    }
    return true;
}

// A value of -1 marks an open side: kNoLimit leaves both at -1, and a custom range without a stop
// time leaves the end at -1. Fixed periods count from the creation of the link, so one day saved
// some hours later still ends a day after creation.
bool ShareLinkContextDialog::validityOf(int64_t& start, int64_t& end) {
    start = end = -1;
    const int item = m_time->GetCurSel();
    const int64_t now = toTicks(localNow());
    if (item >= kOneDay && item <= kOneMonth) {
        if (item == kOneMonth) {
            SYSTEMTIME created = toLocal(m_link.createdAt);
            created.wMilliseconds = 4;
            start = toTicks(created);
            end = monthEnd();
        } else {
            start = periodStart();
            end = start + kPeriods[item];
        }
        // checkValidity tested this when the item was picked, but the period can run out while the
        // dialog stays open.
        if (now > end) {
            notice(0, 3, 0, L"msg_share_date_is_invalid");
            return false;
        }
    } else if (item == kCustom) {
        if (std::wstring(m_start->GetText()).empty()) {
            notice(0, 4, 0, L"msg_share_set_time_error_c");
            return false;
        }
        SYSTEMTIME from = m_start->GetTime();
        from.wMilliseconds = 5;
        start = toTicks(from);
        const bool hasEnd = !std::wstring(m_stop->GetText()).empty();
        if (hasEnd) {
            SYSTEMTIME to = m_stop->GetTime();
            // Both sides get the same millisecond part, so equal times in the two pickers give
            // start == end and pass the order test below.
            to.wMilliseconds = 5;
            end = toTicks(to);
            if (start > end) {
                notice(0, 4, 0, L"msg_share_set_time_error_b");
                return false;
            }
            // A link whose whole validity is already over could never be opened.
            if (now > end) {
                notice(0, 3, 0, L"msg_share_date_is_invalid");
                return false;
            }
        }
    }
    return true;
}

// Returns 0 when the link is saved and -1 otherwise. All input is checked before the server call,
// so wrong input leaves the stored link as it was. finish only decides whether a dynamic code link
// is mailed afterwards.
int ShareLinkContextDialog::saveLink(bool finish) {
    std::string role;
    if (!rightsRole(role)) return -1;
    const std::wstring address = m_url->GetText().GetData();
    if (address.empty()) return -1;
    // Taken from the address shown, because m_linkCode is empty for a link this dialog created.
    const std::string linkCode = linkCodeOf(address);
    std::wstring code, email;
    if (!codeOf(code)) return -1;
    // Read only after codeOf, which clears the dynamic box when the use-code box is off.
    const bool dynamic = checked(m_dynamicCode);
    if (dynamic && !emailOf(email)) return -1;
    ShareLinkNodeEx settings;
    if (!validityOf(settings.effectiveAt, settings.expireAt)) return -1;
    if (dynamic) {
        settings.accessCodeMode = "mail";
        if (!email.empty() && email.back() == L';') email.pop_back();
        settings.emails.push_back(wideToUtf8(email));
    } else {
        settings.accessCodeMode = "static";
        settings.plainAccessCode = wideToUtf8(code);
    }
    settings.role = role;
    const int saved = m_context->getShareResMgr()->setShareLink(m_node.fileData.id, linkCode, settings, m_link);
    if (saved != 0) {
        notice(0, 4, 0, L"msg_share_save_link_failed");
        return -1;
    }
    // Copying and sending pass false: copying mails nothing, and sending opens a mail dialog of
    // its own.
    if (dynamic && finish) mailDynamicCode(settings);
    return 0;
}

// Runs after the save, so the mail announces settings the server has already accepted. saveLink
// puts exactly one address into the list.
void ShareLinkContextDialog::mailDynamicCode(const ShareLinkNodeEx& settings) {
    MailRequest mail;
    mail.type = "link";
    mail.link.fileName = wideToUtf8(m_node.fileData.name);
    mail.link.sender = wideToUtf8(m_context->getUserInfoMgr()->getUserName());
    mail.link.plainAccessCode = settings.plainAccessCode;
    mail.link.effectiveAt = m_link.effectiveAt;
    mail.link.expireAt = m_link.expireAt;
    mail.link.linkUrl = wideToUtf8(m_url->GetText().GetData());
    for (const std::string& address : settings.emails) {
        mail.recipient = address;
        m_context->getShareResMgr()->sendEmail(mail);
    }
}

void ShareLinkContextDialog::discardLink() {
    // m_url is still null if the dialog closes before its controls are found. An empty address
    // means that no link was loaded, so there is nothing to delete.
    const std::wstring address = m_url != nullptr ? m_url->GetText().GetData() : std::wstring();
    if (!address.empty()) m_context->getShareResMgr()->deleteShareLink(m_node.fileData.id, linkCodeOf(address), "");
}

void ShareLinkContextDialog::copyLink() {
    // With the use-code box off, text left in the code box must not be copied along.
    const std::wstring code = checked(m_useCode) ? std::wstring(m_code->GetText().GetData()) : std::wstring();
    const std::wstring text = linkCopyText(m_url->GetText().GetData(), code, globalLangText().getLanguage());
    if (copyToClipboard(text)) notice(0, 2, 1, L"msg_share_copy_success");
}

// The window is only hidden while the mail dialog runs, since it serves as that dialog's parent,
// and closes afterwards. Close is used instead of closeWith, so the saved link stays whatever
// happens in the mail dialog.
void ShareLinkContextDialog::sendLink() {
    ShowWindow(false);
    SendShareLinkDialog mail(m_context, m_link, m_node);
    mail.run(m_hWnd);
    Close(m_result);
}

void ShareLinkContextDialog::refreshAccessCode() { m_code->setSearchText(generateAccessCode().c_str()); }

void ShareLinkContextDialog::OnClick(DuiLib::TNotifyUI& msg) {
    const std::wstring name = msg.pSender->GetName().GetData();
    if (name == L"closebtn" || name == L"ShareLinkDialog_cancel") {
        closeWith(name == L"closebtn" ? kClosed : kCancelled);
    } else if (name == L"ShareLinkDialog_finish") {
        if (saveLink(true) == 0) {
            m_result = kSaved;
            // Saved links leave through Close, not closeWith, which would delete a new link whose
            // m_keepLink is still false.
            Close(m_result);
        }
    } else if (name == L"ShareLinkDialog_copylink") {
        if (saveLink(false) == 0) {
            m_result = kSaved;
            // The dialog stays open after a copy, so without this a later cancel would delete the
            // link the user has just copied.
            m_keepLink = true;
            copyLink();
        }
    } else if (name == L"ShareLinkDialog_sendlink") {
        if (saveLink(false) == 0) {
            m_result = kSaved;
            sendLink();
        }
    } else if (name == L"ShareLinkDialog_BtnRefresh") {
        refreshAccessCode();
    }
}

// A link the dialog made for nothing goes again however the dialog is closed.
void ShareLinkContextDialog::closeWith(int result) {
    m_result = result;
    // Must come before Close, because discardLink reads the address from a control of this window.
    if (!m_keepLink) discardLink();
    Close(m_result);
}

// Closing through a system command also goes through closeWith, so an unsaved new link is deleted
// on this way out too.
LRESULT ShareLinkContextDialog::OnSysCommand(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    if (handleDialogSysCommand(wParam, [this] { closeWith(kClosed); })) {
        handled = TRUE;
        return 0;
    }
    return ShareDialog::OnSysCommand(msg, wParam, lParam, handled);
}

void ShareLinkContextDialog::Notify(DuiLib::TNotifyUI& msg) {
    // Events can arrive while the window is being built; m_time is null until findControls has
    // reached it. The base class gets each event afterwards in any case.
    if (msg.pSender != nullptr && m_time != nullptr) {
        if (msg.sType == DUI_MSGTYPE_SELECTCHANGED) onSelectChanged(msg.pSender);
        if (msg.sType == DUI_MSGTYPE_ITEMSELECT && msg.pSender == m_time) checkValidity();
    }
    ShareDialog::Notify(msg);
}

}  // namespace Orvane
