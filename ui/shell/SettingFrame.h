#pragma once
// The settings window: account, transfer and advanced pages over the user's Config.ini.
// It loads every value when it opens and writes them only on OK when something differs,
// starting the auto-start helper after each save. Modal; interface thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "ui/toolkit/CaptionDialog.h"

class UserContext;

namespace DuiLib {
class CComboUI;
class CEditUI;
class COptionUI;
}  // namespace DuiLib

namespace Orvane {

class CSearchTxtUI;
class EditTip;
class NoticeFrameMgr;

// How a stored speed limit (bytes per second, 0 = none) shows: on with its KB/s when at
// least kMinSpeedKb, else off with kMinSpeedKb in the edit. Read and compared this one way.
struct SpeedLimit {
    static constexpr int64_t kMinSpeedKb = 10;
    bool on = false;
    int64_t kb = kMinSpeedKb;

    static SpeedLimit of(int64_t storedBytes);
};

class CSettingFrame : public CaptionDialog {
public:
    static constexpr const wchar_t* kClassName = L"DUI_SETTINGFRAME_CLS_NAME";
    static constexpr const wchar_t* kSkinFile = L"settingFrame.xml";
    static constexpr const wchar_t* kAutoStartHelper = L"OrvaneStart.exe";
    static constexpr int kDefaultThreads = 3;
    static constexpr int kAdvancedPage = 1;

    CSettingFrame(UserContext* context, int startPage);
    ~CSettingFrame() override;

    // Makes the window for the owner, shows it modally and deletes it; the modal result
    // ((UINT)-1 when no window could be made).
    static UINT showModal(UserContext* context, HWND owner, int startPage);

    // The tip window, null before the first refused character.
    HWND tipWindow() const { return tipWindow_; }

    void Notify(DuiLib::TNotifyUI& msg) override;
    void OnClick(DuiLib::TNotifyUI& msg) override;
    void OnSelectChanged(DuiLib::TNotifyUI& msg);
    bool hasChanges(bool transferOnly);

protected:
    LPCTSTR GetWindowClassName() const override { return kClassName; }
    void InitWindow() override;
    DuiLib::CDuiString GetSkinFile() override { return kSkinFile; }

private:
    void findControls();
    void showUser();
    void loadTransfer();
    void loadSpeed(DuiLib::COptionUI* box, DuiLib::CEditUI* edit, const wchar_t* key);
    void loadAdvanced();
    void enableFolder(bool on);
    int comboNumber() const;
    bool speedDiffers(DuiLib::COptionUI* box, DuiLib::CEditUI* edit, const wchar_t* key) const;
    bool folderDiffers() const;
    bool advancedDiffers() const;
    void saveSettings();
    bool saveDownloadFolder();
    bool refuseFolder(const wchar_t* textKey);
    void saveSpeed(DuiLib::COptionUI* box, DuiLib::CEditUI* edit, const wchar_t* key);
    void runAutoStartHelper(bool on);
    void confirmClose();
    std::wstring chooseDownloadFolder();
    void openAccountPage();
    // The tip under an edit that refused a character, made on first use.
    void showCharacterTip(DuiLib::CControlUI* edit);
    void hideCharacterTip();

    UserContext* context_;
    int startPage_;
    std::unique_ptr<NoticeFrameMgr> notices_;
    std::wstring accountPage_;
    bool choosing_ = false;
    EditTip* tip_ = nullptr;  // lives as long as its window
    HWND tipWindow_ = nullptr;

    DuiLib::CControlUI* tab_ = nullptr;
    DuiLib::CComboUI* threads_ = nullptr;
    DuiLib::COptionUI* autoDir_ = nullptr;
    CSearchTxtUI* dirEdit_ = nullptr;
    DuiLib::CControlUI* dirButton_ = nullptr;
    DuiLib::COptionUI* downBox_ = nullptr;
    DuiLib::CEditUI* downEdit_ = nullptr;
    DuiLib::COptionUI* upBox_ = nullptr;
    DuiLib::CEditUI* upEdit_ = nullptr;
    DuiLib::COptionUI* autoRun_ = nullptr;
    DuiLib::COptionUI* systemBubbles_ = nullptr;
    DuiLib::COptionUI* resourceBubbles_ = nullptr;
    DuiLib::COptionUI* remember_ = nullptr;
    DuiLib::COptionUI* autoLogin_ = nullptr;
};

}  // namespace Orvane
