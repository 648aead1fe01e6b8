/*
 * Shows one of two modal guide windows and turns the install guide's end code into a yes or no for
 * the caller. The base class holds the window class name and skin file that the derived
 * constructors pass in, and the click handlers end the modal run through Close with the code that
 * showModal returns.
 */
#include "ui/transfers/BackupGuide.h"

#include "ui/transfers/BackupDialogs.h"

namespace Orvane {

BackupGuideWindow::BackupGuideWindow(const wchar_t* className, const wchar_t* skinFile)
    : className_(className), skinFile_(skinFile) {}

int BackupGuideWindow::showModal(HWND parent) { return static_cast<int>(runModal(parent, className_)); }

LRESULT BackupGuideWindow::OnSysCommand(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    // Windows uses the low four bits of the command internally, so they are masked off before
    // comparing.
    if ((wParam & 0xFFF0) == SC_CLOSE) {
        handled = TRUE;
        Close(1);
        return 0;
    }
    return BackupDialogWindow::OnSysCommand(msg, wParam, lParam, handled);
}

CBackupGuideUpgrade::CBackupGuideUpgrade(DuiLib::CPaintManagerUI*)
    : BackupGuideWindow(kClassName, L"BackupGuide_1.xml") {}

void CBackupGuideUpgrade::OnClick(DuiLib::TNotifyUI&) { Close(1); }

CBackupGuideInstall::CBackupGuideInstall(DuiLib::CPaintManagerUI*)
    : BackupGuideWindow(kClassName, L"BackupGuide_2.xml") {}

void CBackupGuideInstall::OnClick(DuiLib::TNotifyUI& msg) {
    const DuiLib::CDuiString name = msg.pSender->GetName();
    if (name == L"backupguide_close") {
        Close(kClosed);
    } else if (name == L"backupguide_ok") {
        Close(1);
    }
}

bool runBackupGuide(HWND mainWindow, bool engineStartedFirstTime) {
    if (engineStartedFirstTime) {
        CBackupGuideUpgrade(nullptr).showModal(mainWindow);
        return false;
    }
    // Both kClosed (8) and a failed creation (-1) give false.
    return CBackupGuideInstall(nullptr).showModal(mainWindow) == 1;
}

}  // namespace Orvane
