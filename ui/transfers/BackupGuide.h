#pragma once
// The two guide windows the main window shows once after the first start: the upgrade
// guide (the engine found a stored task and started it) ends with 1 on any click; the
// install guide ends with 1 when the user chose to set up a backup ("backupguide_ok") and
// with 8 when it was closed ("backupguide_close"). The system close command ends either
// with 1. Shown modally over the main window; interface thread only.
#include "ui/transfers/BackupDialogs.h"

namespace Orvane {

class BackupGuideWindow : public BackupDialogWindow {
public:
    // Creates the window owned by parent, centres it and runs it; its end code, or -1
    // when it cannot be created.
    int showModal(HWND parent);

protected:
    BackupGuideWindow(const wchar_t* className, const wchar_t* skinFile);
    LPCTSTR GetWindowClassName() const override { return className_; }
    DuiLib::CDuiString GetSkinFile() override { return skinFile_; }
    LRESULT OnSysCommand(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;

private:
    const wchar_t* className_;
    const wchar_t* skinFile_;
};

class CBackupGuideUpgrade : public BackupGuideWindow {
public:
    static constexpr const wchar_t* kClassName = L"DUI_CBACKLEAD_1_CLS_NAME";
    explicit CBackupGuideUpgrade(DuiLib::CPaintManagerUI* mainPaintManager = nullptr);
    void OnClick(DuiLib::TNotifyUI& msg) override;
};

class CBackupGuideInstall : public BackupGuideWindow {
public:
    static constexpr const wchar_t* kClassName = L"DUI_CBACKLEAD_2_CLS_NAME";
    static constexpr int kClosed = 8;
    explicit CBackupGuideInstall(DuiLib::CPaintManagerUI* mainPaintManager = nullptr);
    void OnClick(DuiLib::TNotifyUI& msg) override;
};

// The guide of timer 1001: the upgrade guide when the engine started a stored task by
// itself, else the install guide. True when the install guide ended with 1 (the user wants
// the backup page).
bool runBackupGuide(HWND mainWindow, bool engineStartedFirstTime);

}  // namespace Orvane
