#pragma once
// ShareLinkCountDialog: the share links of one cloud item, up to three rows with the
// address, a status line (rights, code, validity) and edit, copy, mail and delete
// buttons; below them create one more or go on to share with users. An item without
// links never shows the list empty: the settings dialog opens for a new link first.
// Interface thread only; showShareLinkCountDialog builds, runs and deletes it.
#include <string>

#include "foundation/FileRecords.h"
#include "foundation/ShareRecords.h"
#include "ui/sharing/ShareDialog.h"

class UserContext;
namespace DuiLib {
class CPaintManagerUI;
}

namespace Orvane {

class ShareLinkCountDialog : public ShareDialog {
public:
    static constexpr const wchar_t* kClassName = L"CreateLinkDialogClass";
    static constexpr int kRows = 3;

    ShareLinkCountDialog(UserContext* context, const UIFileNode& node, DuiLib::CPaintManagerUI* opener);
    ~ShareLinkCountDialog() override;

    void setShowShareButton(bool show) { m_showShareButton = show; }
    void run();
    // The copy text of a row (0 to 2).
    const std::wstring& copyTextOf(int row) const { return m_copyTexts[row]; }

protected:
    LPCTSTR GetWindowClassName() const override { return kClassName; }
    DuiLib::CDuiString GetSkinFile() override { return L"ShareLinkCountDialog.xml"; }
    void InitWindow() override;
    void OnClick(DuiLib::TNotifyUI& msg) override;
    void Notify(DuiLib::TNotifyUI& msg) override;

private:
    // Lists the links into the rows; false when there is none to show.
    bool fillRows();
    void fillLinkRow(ShareLinkNode link, int row);
    // The settings dialog over the opener (or hidden this dialog); its result.
    int settings(const std::wstring& linkCode);
    void afterSettings(int result);
    void createLink();
    void editLink(int row);
    void copyText(int row);
    void mailLink(int row);
    void askDeleteLink(int row);
    void openShareWindow();
    std::wstring rowName(const wchar_t* prefix, int row) const;
    std::string rowLinkCode(int row);

    UserContext* m_context;
    UIFileNode m_node;
    DuiLib::CPaintManagerUI* m_opener;
    std::wstring m_copyTexts[kRows];
    std::string m_linkCodes[kRows];
    bool m_titleSet = false;
    bool m_showShareButton = true;
    bool m_firstRun = true;
};

// Opens the share-link list of the node over the opener's window and returns when it has
// closed; showShareButton offers the way on to the share window.
void showShareLinkCountDialog(DuiLib::CPaintManagerUI* opener, UserContext* context, const UIFileNode& node,
                              bool showShareButton);
// Runs the share-link settings dialog for the node (an empty code makes a new link) over
// parent: 10 when a link was saved, 1 cancelled, 0 closed.
int openShareLinkSettings(const UIFileNode& node, const std::wstring& linkCode, HWND parent, UserContext* context);

}  // namespace Orvane
