/*
 * Runs the backup dialogs and decides where their windows can be dragged. OnNcHitTest hands the
 * converted mouse position to backupCaptionHitTest, whose answer tells Windows whether the point
 * acts as a title bar.
 */
#include "ui/transfers/BackupDialogs.h"

namespace Orvane {

LRESULT BackupDialogWindow::OnNcHitTest(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
    handled = TRUE;
    // WM_NCHITTEST carries screen coordinates, while the band and FindControl work in client ones.
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::ScreenToClient(GetHWND(), &pt);
    return backupCaptionHitTest(GetHWND(), m_PaintManager, pt);
}

int runBackupDialog(std::unique_ptr<BackupDialogWindow> dialog, HWND parent, LPCTSTR name) {
    return static_cast<int>(dialog->runModal(parent, name));
}

LRESULT backupCaptionHitTest(HWND hwnd, DuiLib::CPaintManagerUI& manager, POINT pt) {
    RECT client{0, 0, 0, 0};
    ::GetClientRect(hwnd, &client);
    const RECT band = manager.GetCaptionRect();
    const LONG bottom = band.bottom == -1 ? client.bottom : band.bottom;
    // The band's left and right are insets from the client edges: with width 400 and right 40, x
    // from 360 on is outside.
    if (pt.x < client.left + band.left || pt.x >= client.right - band.right || pt.y < band.top || pt.y >= bottom) {
        return HTCLIENT;
    }
    DuiLib::CControlUI* control = manager.FindControl(pt);
    if (control == nullptr) return HTCLIENT;
    const DuiLib::CDuiString kind = control->GetClass();
    return kind.CompareNoCase(L"LabelUI") == 0 || kind.CompareNoCase(L"ControlUI") == 0 ? HTCAPTION : HTCLIENT;
}

}  // namespace Orvane
