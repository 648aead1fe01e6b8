/*
 * Sends clicks and hand-made notifications to windows that carry message maps and checks which
 * handler ran, by comparing the strings the handlers append to a shared log. A templated fixture
 * creates the window, pumps it once and empties the log, so a test sees just what it causes
 * itself. A window's own table is searched before its base's, and a click that no entry names ends
 * in the virtual OnClick. The last test calls the table lookup directly on a small hand-written
 * table.
 */
#include <gtest/gtest.h>

#include "platform/duilib/UILib.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/duilib/tests/SkinFixtures.h"

using namespace DuiLib;

namespace {

// Logs which handler took each notification.
class MapWindow : public WindowImplBase {
public:
    std::vector<std::wstring> log;

    void OnClick(TNotifyUI& msg) override { log.push_back(L"OnClick " + msg.pSender->GetName().str()); }
    void OnOkClick(TNotifyUI&) { log.push_back(L"OnOkClick"); }
    void OnSelect(TNotifyUI& msg) { log.push_back(L"OnSelect " + msg.pSender->GetName().str()); }
    void OnFirstReturn(TNotifyUI&) { log.push_back(L"OnFirstReturn"); }
    void OnSecondReturn(TNotifyUI&) { log.push_back(L"OnSecondReturn"); }
    void OnText(TNotifyUI&) { log.push_back(L"OnText"); }

    DUI_DECLARE_MESSAGE_MAP()

protected:
    LPCTSTR GetWindowClassName() const override { return L"MapWindow"; }
    CDuiString GetSkinFolder() override { return L""; }
    CDuiString GetSkinFile() override { return duilib_test::nestedSkin(); }
};

// The second RETURN entry is there to lose: the search stops at the first match, so OnSecondReturn
// must not show up in the log.
DUI_BEGIN_MESSAGE_MAP(MapWindow, WindowImplBase)
DUI_ON_MSGTYPE(DUI_MSGTYPE_SELECTCHANGED, MapWindow::OnSelect)
DUI_ON_MSGTYPE(DUI_MSGTYPE_RETURN, MapWindow::OnFirstReturn)
DUI_ON_MSGTYPE(DUI_MSGTYPE_RETURN, MapWindow::OnSecondReturn)
DUI_ON_CLICK_CTRNAME(L"btn_ok", MapWindow::OnOkClick)
DUI_END_MESSAGE_MAP()

// A subclass whose own table comes before its base's.
class DerivedMapWindow : public MapWindow {
public:
    void OnDerivedText(TNotifyUI&) { log.push_back(L"OnDerivedText"); }
    void OnCancel(TNotifyUI&) { log.push_back(L"OnCancel"); }
    DUI_DECLARE_MESSAGE_MAP()
};

// Naming MapWindow as the base chains the tables. A RETURN finds no entry here and goes on to
// MapWindow's, where it reaches OnFirstReturn.
DUI_BEGIN_MESSAGE_MAP(DerivedMapWindow, MapWindow)
DUI_ON_MSGTYPE(DUI_MSGTYPE_TEXTCHANGED, DerivedMapWindow::OnDerivedText)
DUI_ON_CLICK_CTRNAME(L"btn_cancel", DerivedMapWindow::OnCancel)
DUI_END_MESSAGE_MAP()

template <typename W>
class MapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(window_.Create(nullptr, L"map", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 0), nullptr);
        driver_.Pump();
        // Drops whatever creation and the first pump logged, so the expected lists can start from
        // nothing.
        window_.log.clear();
    }
    void TearDown() override {
        if (::IsWindow(window_.GetHWND())) ::DestroyWindow(window_.GetHWND());
    }
    CControlUI* find(LPCTSTR name) { return window_.GetPaintManager()->FindControl(name); }

    // Declared before window_, so it is constructed first and still exists while the window is
    // destroyed.
    CUITestDriver driver_;
    W window_;
};

using MessageMap = MapTest<MapWindow>;
using DerivedMessageMap = MapTest<DerivedMapWindow>;

TEST_F(MessageMap, NotificationsReachTheMapInOrderWithTheBaseMapLast) {
    ASSERT_TRUE(driver_.Click(find(L"opt_b")));    // setfocus (no entry), click (base), selectchanged
    ASSERT_TRUE(driver_.Click(find(L"btn_ok")));   // killfocus, setfocus, click by name wins
    ASSERT_TRUE(driver_.Click(find(L"btn_close")));
    EXPECT_EQ(window_.log, (std::vector<std::wstring>{L"OnClick opt_b", L"OnSelect opt_b", L"OnOkClick",
                                                      L"OnClick btn_close"}));
}

TEST_F(MessageMap, TheFirstEntryOfATypeWinsAndUnknownTypesFallThrough) {
    CControlUI* edit = find(L"edit");
    EXPECT_TRUE(driver_.SendNotify(edit, DUI_MSGTYPE_RETURN));
    // True from SendNotify does not mean that a handler ran: this type has no entry and logs
    // nothing.
    EXPECT_TRUE(driver_.SendNotify(edit, L"nosuchtype"));
    EXPECT_TRUE(driver_.SendNotify(edit, DUI_MSGTYPE_TEXTCHANGED));
    EXPECT_EQ(window_.log, (std::vector<std::wstring>{L"OnFirstReturn"}));

    TNotifyUI unknown;
    unknown.sType = L"nosuchtype";
    unknown.pSender = edit;
    // NotifyPump, unlike SendNotify, reports whether an entry was found. The click below returns
    // true because the base map takes clicks from any sender.
    EXPECT_FALSE(window_.NotifyPump(unknown));
    TNotifyUI click;
    click.sType = DUI_MSGTYPE_CLICK;
    click.pSender = edit;
    EXPECT_TRUE(window_.NotifyPump(click));
}

TEST_F(DerivedMessageMap, ADerivedTableIsSearchedBeforeItsBases) {
    CControlUI* edit = find(L"edit");
    driver_.SendNotify(edit, DUI_MSGTYPE_TEXTCHANGED);
    driver_.SendNotify(edit, DUI_MSGTYPE_RETURN);
    driver_.Click(find(L"btn_cancel"));
    driver_.Click(find(L"btn_ok"));
    driver_.Click(find(L"btn_close"));
    EXPECT_EQ(window_.log, (std::vector<std::wstring>{L"OnDerivedText", L"OnFirstReturn", L"OnCancel", L"OnOkClick",
                                                      L"OnClick btn_close"}));
}

TEST(MessageMapEntries, TablesEndWithAnEmptyEntryOfKindZero) {
    // The nameless click entry comes first on purpose. For the sender "named" the lookup still
    // returns entry 1, so an exact name beats table order, while "other" falls back to entry 0.
    // The handlers can be null because the lookup returns an entry without calling it.
    const DUI_MSGMAP_ENTRY entries[] = {
        {DUI_MSGTYPE_CLICK, L"", DuiSig_vn, nullptr},
        {DUI_MSGTYPE_CLICK, L"named", DuiSig_vn, nullptr},
        {L"", L"", DuiSig_end, nullptr},
    };
    CLabelUI named;
    named.SetName(L"named");
    CLabelUI other;
    other.SetName(L"other");
    TNotifyUI msg;
    msg.sType = DUI_MSGTYPE_CLICK;
    msg.pSender = &named;
    EXPECT_EQ(CNotifyPump::FindMessageEntry(entries, msg), &entries[1]);
    msg.pSender = &other;
    EXPECT_EQ(CNotifyPump::FindMessageEntry(entries, msg), &entries[0]);
    msg.sType = DUI_MSGTYPE_RETURN;
    EXPECT_EQ(CNotifyPump::FindMessageEntry(entries, msg), nullptr);
}

}  // namespace
