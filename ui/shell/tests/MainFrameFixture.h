#pragma once
// A main window over scripted start-up services and fake pages, built on the shipped skin
// of the install folder's mirror, in English, for a known user.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/PathUtil.h"
#include "foundation/RegistryValues.h"
#include "foundation/UserConfig.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/win32/Locale.h"
#include "testing/InstallFolder.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/RunApplication.h"
#include "ui/shell/tests/ShellFakes.h"

namespace Orvane::testing {

class MainFrameFixture : public ::testing::Test {
protected:
    MainFrameFixture() {
        win32::setUserDefaultUILanguage(2057);
        DuiLib::CPaintManagerUI::SetInstancePath(install_.windowsPath().c_str());
        // A known user, so that the per-user settings exist.
        writeRegNumber(SettingKey, L"UserID", 7);
        std::wstring config = getUserConfigPath();
        createDirectories(config.substr(0, config.find_last_of(L'\\')));
    }
    ~MainFrameFixture() override { destroy(); }

    HWND start(ScriptedServices::Script script) {
        script.pages = script.pages != nullptr ? script.pages : &fakes_;
        frame_ = new MainFrame(L"", L"", std::make_unique<ScriptedServices>(script, calls_));
        return createMainWindow(*frame_, true);
    }
    void destroy() {
        delete frame_;
        frame_ = nullptr;
    }
    // The calls from the first one named on.
    std::vector<std::string> callsFrom(const std::string& first) const {
        for (size_t i = 0; i < calls_.size(); ++i) {
            if (calls_[i] == first)
                return std::vector<std::string>(calls_.begin() + i, calls_.end());
        }
        return {};
    }

    orvane::testing::InstallFolder install_;
    FakePages fakes_;
    std::vector<std::string> calls_;
    MainFrame* frame_ = nullptr;
    DuiLib::CUITestDriver driver_;
};

}  // namespace Orvane::testing
