#pragma once
// UpgradeFrame: the upgrade notice, a small dialog ("UpgradeDailog.xml") over a translucent
// picture, with the release notes ("upgrade_msg") and the buttons "btn_upgrade",
// "btn_cancel" and "btn_close". Cancelling a forced upgrade ends the program; accepting
// hides the main window and installs the checked package, bringing the main window back
// when any step fails. Interface thread only.
#include <memory>

#include "ui/shell/UpgradeMgr.h"
#include "ui/shell/UpgradePackage.h"
#include "ui/toolkit/CaptionDialog.h"

namespace Orvane {

class CIrregularWindow;

class UpgradeFrame : public CaptionDialog, public UpgradeMgr {
public:
    static constexpr const wchar_t* kClassName = L"OrvaneUpgradeFrame";
    static constexpr const wchar_t* kSkinFile = L"UpgradeDailog.xml";

    UpgradeFrame(UserContext* context, HWND mainWindow);
    ~UpgradeFrame() override;

    void show() override;
    void Notify(DuiLib::TNotifyUI& msg) override;

    UpgradePackage& package() { return package_; }
    HWND pictureWindow() const;

protected:
    LPCTSTR GetWindowClassName() const override { return kClassName; }
    void InitWindow() override;
    DuiLib::CDuiString GetSkinFile() override { return kSkinFile; }
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void startUpgrade();

    std::unique_ptr<CIrregularWindow> picture_;
    UpgradePackage package_;
    HWND mainWindow_;
};

}  // namespace Orvane
