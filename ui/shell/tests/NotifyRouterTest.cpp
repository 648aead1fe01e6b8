// Which page a notification of the main window reaches, and with which key.
#include <gtest/gtest.h>

#include "ui/shell/NotifyRouter.h"
#include "ui/shell/tests/ShellFakes.h"

using namespace Orvane;
using Orvane::testing::FakePages;
using ::testing::_;

TEST(NotifyRouterTest, ThePrefixAtTheFrontNamesThePageAndIsCutFromTheKey) {
    struct Case {
        const wchar_t* name;
        const wchar_t* type;
        RoutedPage page;
        const wchar_t* key;
    };
    const Case cases[] = {
        {L"leftRegion_myFile", L"selectchanged", RoutedPage::LeftRegion, L"myFile_selectchanged"},
        {L"myFile_btn_upload", L"click", RoutedPage::MyFile, L"btn_upload_click"},
        {L"share2Me_list", L"itemactivate", RoutedPage::Share2Me, L"list_itemactivate"},
        {L"transTask_btn_pauseAll", L"click", RoutedPage::TransTask, L"btn_pauseAll_click"},
        {L"myShare_tab", L"selectchanged", RoutedPage::MyShare, L"tab_selectchanged"},
        {L"teamSpace_list", L"return", RoutedPage::TeamSpace, L"list_return"},
        {L"msgFrame_btn_back", L"click", RoutedPage::MsgFrame, L"btn_back_click"},
        {L"fullBackup_btn_start", L"click", RoutedPage::FullBackup, L"btn_start_click"},
        // Two prefixes: the one at the front wins, whatever the table's order.
        {L"share2Me_myFile_x", L"click", RoutedPage::Share2Me, L"myFile_x_click"},
        // A prefix elsewhere in the name no longer routes (it would have gone to my files
        // with the key cut wrongly).
        {L"btn_myFile_open", L"click", RoutedPage::None, L""},
        {L"btn_userName", L"click", RoutedPage::None, L""},
        {L"", L"click", RoutedPage::None, L""},
    };
    for (const Case& c : cases) {
        Route route = routeOf(c.name, c.type);
        EXPECT_EQ(c.page, route.page) << c.name;
        EXPECT_EQ(c.key, route.key) << c.name;
    }
}

TEST(NotifyRouterTest, TheRouteReachesThePagesExecuteFuncOnly) {
    FakePages fakes;
    ShellPages pages = fakes.pages();
    DuiLib::TNotifyUI msg;
    EXPECT_CALL(fakes.fullBackup, executeFunc(std::wstring(L"btn_start_click"), _));
    EXPECT_CALL(fakes.leftRegion, executeFunc(_, _)).Times(0);
    EXPECT_TRUE(deliverRoute(pages, routeOf(L"fullBackup_btn_start", L"click"), msg));
    EXPECT_FALSE(deliverRoute(pages, routeOf(L"btn_close", L"click"), msg));
    pages.fullBackup = nullptr;
    EXPECT_FALSE(deliverRoute(pages, routeOf(L"fullBackup_btn_start", L"click"), msg));
}
