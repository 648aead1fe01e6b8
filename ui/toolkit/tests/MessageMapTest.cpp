#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/duilib/UITestDriver.h"

namespace Orvane {
namespace {

using DuiLib::CDuiString;
using DuiLib::TNotifyUI;

const wchar_t* kSkin =
    L"<Window size=\"400,300\"><VerticalLayout>"
    L"<Button name=\"btn_login\" height=\"30\" /><Edit name=\"edit_user\" height=\"30\" />"
    L"<Button name=\"myFile_upload\" height=\"30\" />"
    L"</VerticalLayout></Window>";

std::vector<std::string> g_calls;

std::string callOf(const char* handler, const TNotifyUI& msg) {
    std::string type(msg.sType.str().begin(), msg.sType.str().end());
    return std::string(handler) + ":" + type;
}

// A window shaped like the login window: click to OnClick, return to its own handler,
// setfocus and killfocus to its first and second own virtual operations, textchanged to a
// member handler.
class LoginLikeWindow : public DuiLib::WindowImplBase {
public:
    void OnClick(TNotifyUI& msg) override { g_calls.push_back(callOf("OnClick", msg)); }
    virtual void onSetFocus(TNotifyUI& msg) { g_calls.push_back(callOf("onSetFocus", msg)); }
    virtual void onKillFocus(TNotifyUI& msg) { g_calls.push_back(callOf("onKillFocus", msg)); }
    void onReturn(TNotifyUI& msg) { g_calls.push_back(callOf("onReturn", msg)); }
    void onTextChanged(TNotifyUI& msg) { g_calls.push_back(callOf("onTextChanged", msg)); }

    DUI_DECLARE_MESSAGE_MAP()

protected:
    LPCTSTR GetWindowClassName() const override { return L"LoginLikeWindow"; }
    CDuiString GetSkinFolder() override { return L""; }
    CDuiString GetSkinFile() override { return kSkin; }
};

DUI_BEGIN_MESSAGE_MAP(LoginLikeWindow, DuiLib::WindowImplBase)
DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, LoginLikeWindow::OnClick)
DUI_ON_MSGTYPE(DUI_MSGTYPE_RETURN, LoginLikeWindow::onReturn)
DUI_ON_MSGTYPE(DUI_MSGTYPE_SETFOCUS, LoginLikeWindow::onSetFocus)
DUI_ON_MSGTYPE(DUI_MSGTYPE_KILLFOCUS, LoginLikeWindow::onKillFocus)
DUI_ON_MSGTYPE(DUI_MSGTYPE_TEXTCHANGED, LoginLikeWindow::onTextChanged)
// A later entry for a type already named is never reached.
DUI_ON_MSGTYPE(DUI_MSGTYPE_RETURN, LoginLikeWindow::onTextChanged)
DUI_END_MESSAGE_MAP()

// A subclass reaches its own versions of the virtual handlers through the same table.
class DerivedLoginWindow : public LoginLikeWindow {
public:
    void onSetFocus(TNotifyUI& msg) override { g_calls.push_back(callOf("derived.onSetFocus", msg)); }
    void OnClick(TNotifyUI& msg) override { g_calls.push_back(callOf("derived.OnClick", msg)); }
};

// A window shaped like the main window: its Notify handles some types itself first and
// hands the rest to its table, which sends many types to one dispatcher and has no click
// entry of its own (click falls through to the base table's OnClick).
class MainLikeWindow : public DuiLib::WindowImplBase {
public:
    void Notify(TNotifyUI& msg) override {
        if (msg.sType == DUI_MSGTYPE_MENU) {
            g_calls.push_back(callOf("Notify", msg));
            return;
        }
        WindowImplBase::Notify(msg);
    }
    void OnClick(TNotifyUI& msg) override { g_calls.push_back(callOf("OnClick", msg)); }
    virtual void dispatch(TNotifyUI& msg) {
        std::wstring name = msg.pSender ? msg.pSender->GetName().str() : L"";
        g_calls.push_back(callOf("dispatch", msg) + ":" + std::string(name.begin(), name.end()));
    }

    DUI_DECLARE_MESSAGE_MAP()

protected:
    LPCTSTR GetWindowClassName() const override { return L"MainLikeWindow"; }
    CDuiString GetSkinFolder() override { return L""; }
    CDuiString GetSkinFile() override { return kSkin; }
};

DUI_BEGIN_MESSAGE_MAP(MainLikeWindow, DuiLib::WindowImplBase)
DUI_ON_MSGTYPE(DUI_MSGTYPE_SELECTCHANGED, MainLikeWindow::dispatch)
DUI_ON_MSGTYPE(DUI_MSGTYPE_ITEMDBCLICK, MainLikeWindow::dispatch)
DUI_ON_MSGTYPE(DUI_MSGTYPE_RETURN, MainLikeWindow::dispatch)
DUI_ON_MSGTYPE(L"itemDragMove", MainLikeWindow::dispatch)
DUI_ON_MSGTYPE(L"nextPage", MainLikeWindow::dispatch)
DUI_ON_MSGTYPE(DUI_MSGTYPE_MENUITEMCLICK, MainLikeWindow::dispatch)
DUI_END_MESSAGE_MAP()

class MessageMapTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }

    template <class Window>
    std::unique_ptr<Window> open() {
        auto window = std::make_unique<Window>();
        EXPECT_TRUE(window->Create(nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 0));
        return window;
    }
    void notify(DuiLib::WindowImplBase& window, const wchar_t* control, const wchar_t* type) {
        driver_.SendNotify(window.GetPaintManager()->FindControl(control), type);
    }

    DuiLib::CUITestDriver driver_;
};

TEST_F(MessageMapTest, EntriesSendEachTypeToItsHandlerInTableOrder) {
    auto window = open<LoginLikeWindow>();
    notify(*window, L"btn_login", DUI_MSGTYPE_CLICK);
    notify(*window, L"edit_user", DUI_MSGTYPE_RETURN);
    notify(*window, L"edit_user", DUI_MSGTYPE_SETFOCUS);
    notify(*window, L"edit_user", DUI_MSGTYPE_KILLFOCUS);
    notify(*window, L"edit_user", DUI_MSGTYPE_TEXTCHANGED);
    notify(*window, L"edit_user", DUI_MSGTYPE_ITEMCLICK);  // named by no entry
    EXPECT_EQ(g_calls, (std::vector<std::string>{"OnClick:click", "onReturn:return", "onSetFocus:setfocus",
                                                 "onKillFocus:killfocus", "onTextChanged:textchanged"}));
}

TEST_F(MessageMapTest, VirtualHandlersReachTheSubclassesVersions) {
    auto window = open<DerivedLoginWindow>();
    notify(*window, L"btn_login", DUI_MSGTYPE_CLICK);
    notify(*window, L"edit_user", DUI_MSGTYPE_SETFOCUS);
    notify(*window, L"edit_user", DUI_MSGTYPE_KILLFOCUS);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"derived.OnClick:click", "derived.onSetFocus:setfocus",
                                                 "onKillFocus:killfocus"}));
}

TEST_F(MessageMapTest, NotifyRunsFirstAndUnnamedTypesFallThroughToTheBaseTable) {
    auto window = open<MainLikeWindow>();
    notify(*window, L"myFile_upload", DUI_MSGTYPE_MENU);           // taken by Notify
    notify(*window, L"myFile_upload", DUI_MSGTYPE_CLICK);          // base table: OnClick
    notify(*window, L"myFile_upload", L"nextPage");                // own table
    notify(*window, L"edit_user", DUI_MSGTYPE_RETURN);             // own table
    notify(*window, L"myFile_upload", DUI_MSGTYPE_TIMER);          // no table names it
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Notify:menu", "OnClick:click", "dispatch:nextPage:myFile_upload",
                                                 "dispatch:return:edit_user"}));
}

}  // namespace
}  // namespace Orvane
