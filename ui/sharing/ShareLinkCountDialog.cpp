/*
 * Shows up to three share links of one cloud item as rows and lets the user create, edit, copy,
 * mail or delete them. fillRows reads the links from the server and stores a link code and a copy
 * text for each row; the row buttons work on these by index. Creating and editing run in the
 * settings dialog while this window is hidden, after which the list is read again. If no link is
 * left, the user is asked for a new one or the window closes.
 */
#include "ui/sharing/ShareLinkCountDialog.h"

#include <algorithm>
#include <cwctype>
#include <vector>

#include "foundation/LangText.h"
#include "foundation/StrUtil.h"
#include "platform/duilib/UIManager.h"
#include "platform/stashwell/ProxyMgr.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/ShareResMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/win32/Window.h"
#include "ui/sharing/ClipboardText.h"
#include "ui/sharing/SendShareLinkDialog.h"
#include "ui/sharing/ShareFrameV2.h"
#include "ui/sharing/ShareLinkContextDialog.h"
#include "ui/sharing/ShareLinkText.h"

namespace Orvane {
namespace {

// Ignores case. The sizes are compared first because this form of std::equal reads as many
// characters from b as a has.
bool sameName(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towlower(x) == std::towlower(y);
           });
}

// The row (0 to 2) of a button named prefix + 1..3; -1 for another name.
int rowOfButton(const std::wstring& name, const wchar_t* prefix) {
    // For the prefix "CreateLinkDialog_BtnEdit", a name ending in "Edit2" gives '2' - '1' = 1, the
    // second row. "Edit4" gives 3, outside the rows, and "Edit12" is one character too long, so
    // both give -1.
    const std::wstring start = prefix;
    if (name.size() != start.size() + 1 || !sameName(name.substr(0, start.size()), start)) return -1;
    const int row = name.back() - L'1';
    return row >= 0 && row < ShareLinkCountDialog::kRows ? row : -1;
}

}  // namespace

// An empty linkCode asks for a new link. The code must be set before run, because the dialog reads
// it while its window is being set up. The result is one of ShareLinkContextDialog::Result.
int openShareLinkSettings(const UIFileNode& node, const std::wstring& linkCode, HWND parent, UserContext* context) {
    ShareLinkContextDialog dialog(context, node, parent);
    dialog.setLinkCode(linkCode);
    return dialog.run();
}

void showShareLinkCountDialog(DuiLib::CPaintManagerUI* opener, UserContext* context, const UIFileNode& node,
                              bool showShareButton) {
    ShareLinkCountDialog dialog(context, node, opener);
    // InitWindow reads this flag once, so it has to be set before run.
    dialog.setShowShareButton(showShareButton);
    dialog.run();
}

ShareLinkCountDialog::ShareLinkCountDialog(UserContext* context, const UIFileNode& node,
                                           DuiLib::CPaintManagerUI* opener)
    : m_context(context), m_node(node), m_opener(opener) {}

// Refreshes the item's node on every way out, even when the window was never shown. The context
// must therefore outlive the dialog.
ShareLinkCountDialog::~ShareLinkCountDialog() {
    PathRecord path = m_context->getPathMgr()->makePath();
    path.id = m_node.fileData.id;
    path.isFile = m_node.fileData.type != 0 ? 1 : 0;
    ProxyMgr::getInstance(m_context)->refreshNode(m_context, path);
}

// The window is created before the rows are filled because fillRows writes into its controls. When
// the user gives up here, the modal loop has not started, so the window is destroyed directly.
void ShareLinkCountDialog::run() {
    HWND owner = m_opener != nullptr ? m_opener->GetPaintWindow() : nullptr;
    if (Create(owner, L"CreateLinkDialog", 0x96C80000, WS_EX_WINDOWEDGE) == nullptr) return;
    // Without links the list is never shown empty: ask for a new link until one is saved.
    while (!fillRows()) {
        if (settings(L"") != ShareLinkContextDialog::kSaved) {
            ::DestroyWindow(m_hWnd);
            return;
        }
    }
    CenterWindow();
    ShowModal();
}

void ShareLinkCountDialog::InitWindow() {
    makeNotices();
    setShown(L"CreateLinkDialog_BtnShare", m_showShareButton);
}

std::wstring ShareLinkCountDialog::rowName(const wchar_t* prefix, int row) const {
    return prefix + std::to_wstring(row + 1);
}

// Returns false when there is no link to show; a failed listing counts the same as an empty one. A
// missing title returns true, which ends the loops in run and afterSettings instead of asking for
// links that could not be shown.
bool ShareLinkCountDialog::fillRows() {
    DuiLib::CControlUI* title = find(L"CreateLinkDialog_TitleName");
    if (title == nullptr) return true;
    // The item name is appended to the title's own text, so without this flag each refill would
    // add it again.
    if (!m_titleSet) {
        const std::wstring text = std::wstring(title->GetText()) + L" \u201c" + m_node.fileData.name + L"\u201d";
        title->SetText(text.c_str());
        title->SetToolTip(text.c_str());
        m_titleSet = true;
    }
    // Cleared before the listing, so that a failed read leaves no codes of earlier links behind
    // the buttons.
    for (int row = 0; row < kRows; ++row) {
        setShown(rowName(L"CreateLinkDialog_Layout", row).c_str(), false);
        m_linkCodes[row].clear();
        m_copyTexts[row].clear();
    }
    std::vector<ShareLinkNode> links;
    if (m_context->getShareResMgr()->listShareLinks(m_node.fileData.id, 0, 0, links) != 0 || links.empty()) {
        return false;
    }
    setShown(L"ShareLinkDialog_BtnCreate", links.size() != kRows);
    std::sort(links.begin(), links.end(), compareShareLinks);
    // Links beyond kRows are not shown, so the sort above also decides which ones appear.
    for (size_t i = 0; i < links.size() && i < kRows; ++i) fillLinkRow(links[i], static_cast<int>(i));
    return true;
}

// Takes a copy because url is set here, from the configured server address and the link code,
// before the summary is built.
void ShareLinkCountDialog::fillLinkRow(ShareLinkNode link, int row) {
    const std::wstring address = linkAddressOf(m_context->getConfigureMgr()->getConfigure().serverAddress,
                                               link.linkCode);
    link.url = wideToUtf8(address);
    const int language = globalLangText().getLanguage();
    // The list copies a link without a code as its bare address.
    const std::wstring code = utf8ToWide(link.plainAccessCode);
    m_copyTexts[row] = code.empty() ? address : linkCopyText(address, code, language);
    m_linkCodes[row] = link.linkCode;
    DuiLib::CControlUI* layout = find(rowName(L"CreateLinkDialog_Layout", row).c_str());
    DuiLib::CControlUI* status = find(rowName(L"CreateLinkDialog_TextStatus", row).c_str());
    if (layout == nullptr || status == nullptr) return;
    layout->SetVisible(true);
    const LinkSummary summary = linkSummaryOf(link, language);
    if (DuiLib::CControlUI* url = find(rowName(L"CreateLinkDialog_EditUrl", row).c_str())) url->SetText(address.c_str());
    status->SetText(summary.rich.c_str());
    status->SetToolTip(summary.plain.c_str());
}

// Leaves this window hidden; the caller shows or closes it. The settings dialog therefore gets the
// opener's window as its parent, not this one.
int ShareLinkCountDialog::settings(const std::wstring& linkCode) {
    ShowWindow(false);
    HWND parent = m_opener != nullptr ? m_opener->GetPaintWindow() : nullptr;
    return openShareLinkSettings(m_node, linkCode, parent, m_context);
}

// The result matters only when no link is left. Cancelling an edit finds the rows still there and
// shows the list again; cancelling a creation with no links closes the window.
void ShareLinkCountDialog::afterSettings(int result) {
    while (!fillRows()) {
        if (result != ShareLinkContextDialog::kSaved) {
            Close(1);
            return;
        }
        result = settings(L"");
    }
    ShowWindow(true);
}

void ShareLinkCountDialog::createLink() { afterSettings(settings(L"")); }

std::string ShareLinkCountDialog::rowLinkCode(int row) { return m_linkCodes[row]; }

void ShareLinkCountDialog::editLink(int row) {
    // An empty code marks an unused or deleted row. Passed on to settings, it would create a new
    // link instead of editing one.
    if (rowLinkCode(row).empty()) return;
    afterSettings(settings(utf8ToWide(rowLinkCode(row))));
}

void ShareLinkCountDialog::copyText(int row) {
    if (copyToClipboard(m_copyTexts[row])) notice(0, 0, 0, L"msg_share_copy_success");
}

// Reads the link again, since a row keeps only its code and copy text, and the mail should carry
// the current settings.
void ShareLinkCountDialog::mailLink(int row) {
    ShareLinkNode link;
    if (rowLinkCode(row).empty() ||
        m_context->getShareResMgr()->getLinkInfo(m_node.fileData.id, rowLinkCode(row), link) != 0) {
        notice(0, 4, 0, L"msg_share_get_link_failed");
        return;
    }
    SendShareLinkDialog mail(m_context, link, m_node);
    mail.run(m_hWnd);
}

void ShareLinkCountDialog::askDeleteLink(int row) {
    if (!notice(1, 2, 1, L"msg_share_cancel_ask")) return;
    DuiLib::CControlUI* layout = find(rowName(L"CreateLinkDialog_Layout", row).c_str());
    if (layout == nullptr || rowLinkCode(row).empty()) return;
    if (m_context->getShareResMgr()->deleteShareLink(m_node.fileData.id, rowLinkCode(row), "") != 0) {
        notice(0, 4, 0, L"msg_share_delete_link_failed");
        return;
    }
    // Cleared only after the server has deleted the link, so a failure leaves the row usable. The
    // other rows keep their places, because their buttons find their links by index.
    m_linkCodes[row].clear();
    layout->SetVisible(false);
    setShown(L"ShareLinkDialog_BtnCreate", true);
}

void ShareLinkCountDialog::openShareWindow() {
    ShowWindow(false);
    {
        // The block destroys the share window before this one closes.
        ShareFrameV2 frame(m_context, m_node, m_opener);
        frame.show();
    }
    Close(1);
}

void ShareLinkCountDialog::OnClick(DuiLib::TNotifyUI& msg) {
    const std::wstring name = msg.pSender->GetName().GetData();
    int row = -1;
    if (sameName(name, L"closebtn") || sameName(name, L"ShareLinkDialog_BtnCancel")) {
        Close(1);
    } else if (sameName(name, L"CreateLinkDialog_BtnShare")) {
        openShareWindow();
        return;
    } else if (sameName(name, L"ShareLinkDialog_BtnCreate")) {
        // createLink and the row actions bring the window back or close it themselves, so nothing
        // follows them here.
        createLink();
    } else if ((row = rowOfButton(name, L"CreateLinkDialog_BtnEdit")) >= 0) {
        editLink(row);
    } else if ((row = rowOfButton(name, L"CreateLinkDialog_BtnCopy")) >= 0) {
        copyText(row);
    } else if ((row = rowOfButton(name, L"CreateLinkDialog_BtnEmail")) >= 0) {
        mailLink(row);
    } else if ((row = rowOfButton(name, L"CreateLinkDialog_BtnDelete")) >= 0) {
        askDeleteLink(row);
    }
}

void ShareLinkCountDialog::Notify(DuiLib::TNotifyUI& msg) { ShareDialog::Notify(msg); }

}  // namespace Orvane
