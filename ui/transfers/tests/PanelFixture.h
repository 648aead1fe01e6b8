/*
 * Sets up the window, panel and fake engine that the backup tests share. A notification runs from
 * a control through PanelWindow::Notify into the panel's executeFunc, and from there to the
 * engine, where a test reads what was asked. SetUp joins them in order: engine, window, panel, and
 * last the pointer from the window to the panel. TearDown deletes the panel while the window and
 * its controls still exist.
 */
#pragma once
// The main window's skin with the real backup panel over a fake engine, in English, with a
// context whose user is "ada" on device "desk" and whose notifications are noted.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/duilib/UITabLayout.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/tomrel/SysConfigureMgr.h"
#include "platform/tomrel/tests/FixedUserInfoMgr.h"
#include "platform/tomrel/tests/NullUserContext.h"
#include "platform/tomrel/tests/RecordingNotifyMgr.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"
#include "ui/toolkit/RoundGif.h"
#include "ui/toolkit/tests/ToolkitFixture.h"
#include "ui/transfers/FullBackUpMgrImpl.h"
#include "ui/transfers/tests/FakeBackupEngine.h"

namespace Orvane::testing {

// The configuration is null until a test sets it, and it is not owned here; the user and the
// notices are members and are always there.
class PanelContext : public tomrel::testing::NullUserContext {
public:
    UserInfoMgr* getUserInfoMgr() override { return &user; }
    NotifyMgr* getNotifyMgr() override { return &notices; }
    SysConfigureMgr* getSysConfigureMgr() override { return config; }
    tomrel::testing::FixedUserInfoMgr user;
    SysConfigureMgr* config = nullptr;
    tomrel::testing::RecordingNotifyMgr notices;
};

// The main window's skin that hands "fullBackup_" notifications to the panel as the main
// window does.
class PanelWindow : public DuiLib::CTestSkinWindow {
public:
    PanelWindow() : CTestSkinWindow(L"OrvaneUIFrame", L"skin\\en", L"mainFrame.xml", DialogBuilderCallbackImpl::getInstance()) {}
    void Notify(DuiLib::TNotifyUI& msg) override {
        CTestSkinWindow::Notify(msg);
        const std::wstring name = msg.pSender != nullptr ? msg.pSender->GetName().GetData() : L"";
        const std::wstring prefix = L"fullBackup_";
        if (panel != nullptr && name.compare(0, prefix.size(), prefix) == 0) {
            // A click on fullBackup_roundprogress becomes the key roundprogress_click. Names
            // without the prefix stop at the base class, which has already handled the
            // notification.
            panel->executeFunc(name.substr(prefix.size()) + L"_" + msg.sType.GetData(), msg);
        }
    }
    // Null while the window is being created, so notifications raised during that time do not look
    // for a panel.
    FullBackUpMgr* panel = nullptr;
};

class PanelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before the panel is made, so that the panel finds the fake and not a real
        // engine.
        engine_ = FakeBackupEngine::install();
        window_ = std::make_unique<PanelWindow>();
        ASSERT_NE(window_->Create(nullptr, L"OrvaneUIFrame", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 0), nullptr);
        pm_ = DuiLib::CUITestDriver::ManagerOf(window_->GetHWND());
        // The cast is not checked; the tests rely on getInstance() giving this class.
        panel_ = static_cast<FullBackUpMgrImpl*>(FullBackUpMgr::getInstance(context(), pm_));
        window_->panel = panel_;
        // The backup page is the main window's sixth tab.
        if (auto* tabs = dynamic_cast<DuiLib::CTabLayoutUI*>(find(L"tb_listView"))) tabs->SelectItem(5);
        ring_ = dynamic_cast<CRoundGifUI*>(find(L"fullBackup_roundprogress"));
        ASSERT_NE(ring_, nullptr);
    }

    void TearDown() override {
        delete panel_;  // releases the engine
        window_.reset();
    }

    // Virtual so that a derived fixture can supply another context. SetUp already calls it, so the
    // other context must be ready by then.
    virtual UserContext* context() { return &ctx_; }
    HWND hwnd() const { return window_->GetHWND(); }
    DuiLib::CControlUI* find(const wchar_t* name) { return DuiLib::CUITestDriver::Find(hwnd(), name); }
    std::wstring textOf(const wchar_t* name) { return find(name)->GetText().GetData(); }
    bool shown(const wchar_t* name) { return find(name)->IsVisible(); }

    // Calls the panel directly and skips the window's name handling, so the key is given in full
    // and need not match the sender's name.
    int execute(const wchar_t* key, const wchar_t* sender) {
        DuiLib::TNotifyUI msg;
        msg.sType = L"click";
        msg.pSender = find(sender);
        return panel_->executeFunc(key, msg);
    }

    Orvane::testing::ToolkitInstall install_;
    DuiLib::CUITestDriver driver_;
    PanelContext ctx_;
    std::unique_ptr<PanelWindow> window_;
    DuiLib::CPaintManagerUI* pm_ = nullptr;
    FakeBackupEngine* engine_ = nullptr;
    FullBackUpMgrImpl* panel_ = nullptr;
    CRoundGifUI* ring_ = nullptr;
};

}  // namespace Orvane::testing
