#pragma once
// What the backup panel's dialogs share: how they are shown (a modal popup over the main
// window, centred, deleted after it closed) and the caption rule of their windows (the
// skin's caption band over a label or a plain control). Interface thread only.
#include <memory>

#include "ui/toolkit/CaptionDialog.h"

namespace Orvane {

constexpr DWORD kBackupDialogStyle = 0x96C80000;
constexpr DWORD kBackupDialogExStyle = 0x100;

// The windows of the backup page: the program's small dialogs with the caption rule below.
class BackupDialogWindow : public CaptionDialog {
protected:
    LRESULT OnNcHitTest(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;
};

// Creates the window under that name, centres it and runs it modally; the object is
// deleted when this returns. -1 when the window cannot be created, else its end code.
int runBackupDialog(std::unique_ptr<BackupDialogWindow> dialog, HWND parent, LPCTSTR name);

// HTCAPTION for a point (client coordinates) in the caption band over a control of class
// "LabelUI" or "ControlUI" (case ignored), else HTCLIENT. A band bottom of -1 reaches the
// whole client height.
LRESULT backupCaptionHitTest(HWND hwnd, DuiLib::CPaintManagerUI& manager, POINT client);

}  // namespace Orvane
