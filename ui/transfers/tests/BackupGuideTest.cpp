// The two backup guides end with the codes the main window reads.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/duilib/UITestDriver.h"
#include "ui/toolkit/tests/ToolkitFixture.h"
#include "ui/transfers/BackupGuide.h"

namespace Orvane::testing {
namespace {

using DuiLib::CUITestDriver;

// Sends the system menu's close command, which is a different way out than the guide's own close
// button and can end with a different code.
DuiLib::CWindowWnd::ModalAction systemClose() {
    return [](DuiLib::CWindowWnd& w) { SendMessageW(w.GetHWND(), WM_SYSCOMMAND, SC_CLOSE, 0); };
}

TEST(BackupGuideTest, EachGuideEndsWithItsCode) {
    ToolkitInstall install;
    CUITestDriver driver;
    struct Case {
        bool install;
        DuiLib::CWindowWnd::ModalAction action;
        int code;
    };
    // Only the close button of the install guide has a code of its own, kClosed. Closing that
    // guide through the system command still gives 1, as does every way out of the upgrade guide.
    const Case cases[] = {
        {false, CUITestDriver::ClickControl(L"backupguide_ok"), 1},
        {false, CUITestDriver::ClickControl(L"backupguide_close"), 1},
        {false, systemClose(), 1},
        {true, CUITestDriver::ClickControl(L"backupguide_ok"), 1},
        {true, CUITestDriver::ClickControl(L"backupguide_close"), CBackupGuideInstall::kClosed},
        {true, systemClose(), 1},
    };
    for (const Case& c : cases) {
        if (c.install) {
            CBackupGuideInstall guide;
            // The action is queued first because showModal blocks until the guide has ended.
            driver.AnswerNextModal(CBackupGuideInstall::kClassName, c.action);
            EXPECT_EQ(guide.showModal(nullptr), c.code);
        } else {
            CBackupGuideUpgrade guide;
            driver.AnswerNextModal(CBackupGuideUpgrade::kClassName, c.action);
            EXPECT_EQ(guide.showModal(nullptr), c.code);
        }
        // An answer left over would mean that the guide never opened, and it could be taken by a
        // later case.
        EXPECT_EQ(driver.PendingAnswers(), 0);
    }
    // Which guide runs, and when the backup page is wanted.
    driver.AnswerNextModal(CBackupGuideUpgrade::kClassName, CUITestDriver::ClickControl(L"backupguide_ok"));
    // The upgrade guide does not ask for the backup page even when it ends with ok. The install
    // guide does so on ok, but not on its close button.
    EXPECT_FALSE(runBackupGuide(nullptr, true));
    driver.AnswerNextModal(CBackupGuideInstall::kClassName, CUITestDriver::ClickControl(L"backupguide_ok"));
    EXPECT_TRUE(runBackupGuide(nullptr, false));
    driver.AnswerNextModal(CBackupGuideInstall::kClassName, CUITestDriver::ClickControl(L"backupguide_close"));
    EXPECT_FALSE(runBackupGuide(nullptr, false));
    EXPECT_EQ(driver.PendingAnswers(), 0);
}

}  // namespace
}  // namespace Orvane::testing
