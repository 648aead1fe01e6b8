/*
 * Checks how a language is chosen and which files, texts and formatted messages follow from it. A
 * requested language comes first, then the logged-in user's setting, then the language of the
 * system. Texts come from the shipped files in an install folder or, for the odd formats, from a
 * small file written by the test. System language and login state are shared by the whole process,
 * so tests set them before they create a LangText.
 */
#include "foundation/LangText.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/UserConfig.h"
#include "foundation/tests/UserConfigFixture.h"
#include "platform/win32/Locale.h"
#include "testing/InstallFolder.h"

using orvane::testing::InstallFolder;
using orvane::testing::UserConfigFixture;

namespace {

// The outcome is 2052 or 2057: any other number that is requested, set or reported by the system
// ends as 2057. A setting of 1031 therefore gives 2057 even on a Chinese system, whereas the
// unreadable "zh" counts as no setting and leaves the choice to the system. A request of 0 means
// that none is made.
TEST(LangText, LanguageChoice) {
    struct Case {
        const char* name;
        int requested;
        const char* config;  // Config.ini content; null: nobody has logged in
        LANGID system;
        int expected;
    } cases[] = {
        {"no user, Chinese system", 0, nullptr, 2052, 2052},
        {"no user, US English system", 0, nullptr, 1033, 2057},
        {"no user, German system", 0, nullptr, 1031, 2057},
        {"setting overrides the system", 0, "[SETTINGS]\nLanguage=2052\n", 1033, 2052},
        {"English setting on a Chinese system", 0, "[SETTINGS]\nLanguage=2057\n", 2052, 2057},
        {"setting 0 is no language", 0, "[SETTINGS]\nLanguage=0\n", 2052, 2057},
        {"unknown setting", 0, "[SETTINGS]\nLanguage=1031\n", 2052, 2057},
        {"unreadable setting falls to the system", 0, "[SETTINGS]\nLanguage=zh\n", 2052, 2052},
        {"no setting falls to the system", 0, "[SETTINGS]\n", 2052, 2052},
        {"requested ignores the setting", 2052, "[SETTINGS]\nLanguage=2057\n", 1033, 2052},
        {"requested unknown", 1033, "[SETTINGS]\nLanguage=2052\n", 2052, 2057},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        win32::setUserDefaultUILanguage(c.system);
        if (c.config) {
            UserConfigFixture user(1234);
            user.writeConfig(c.config);
            EXPECT_EQ(c.expected, LangText(c.requested).getLanguage());
            // Sets the user back to 0, so that a row without a config would again find nobody
            // logged in.
            writeRegNumber(SettingKey, L"UserID", 0);
        } else {
            EXPECT_EQ(c.expected, LangText(c.requested).getLanguage());
        }
    }
    // Undoes the last row's system language for the tests that follow.
    win32::setUserDefaultUILanguage(0);
}

TEST(LangText, FilesAndSkinFolderFollowTheLanguage) {
    InstallFolder install;
    LangText chinese(2052);
    LangText english(2057);
    EXPECT_EQ(L"P:\\Language\\Chinese.ini", chinese.getLangIniPath());
    EXPECT_EQ(L"P:\\Language\\ChineseMsg.ini", chinese.getMsgIniPath());
    EXPECT_EQ(L"P:\\Language\\English.ini", english.getLangIniPath());
    EXPECT_EQ(L"P:\\Language\\EnglishMsg.ini", english.getMsgIniPath());
    // Unlike the ini paths, the skin folder is relative and does not start at the install folder.
    EXPECT_EQ(L"skin\\ch\\", chinese.getSkinFolder());
    EXPECT_EQ(L"skin\\en\\", english.getSkinFolder());
}

TEST(LangText, TextsOfTheShippedFiles) {
    InstallFolder install;
    LangText english(2057);
    LangText chinese(2052);
    EXPECT_EQ(L"OK", english.getCommonText(L"common_ok"));
    EXPECT_EQ(L"Orvane Desk", english.getWindowName(L"windowname_main_key"));
    EXPECT_EQ(L"Confirm", english.getMsgTitle(L"msg_setting_confirm"));
    EXPECT_EQ(L"确认", chinese.getMsgTitle(L"msg_setting_confirm"));
    EXPECT_FALSE(chinese.getCommonText(L"common_ok").empty());
    EXPECT_NE(english.getCommonText(L"common_ok"), chinese.getCommonText(L"common_ok"));

    // A missing key gives an empty text in every section.
    EXPECT_EQ(L"", english.getCommonText(L"no_such_key"));
    EXPECT_EQ(L"", english.getFrameText(L"no_such_key"));
    EXPECT_EQ(L"", english.getWindowName(L"no_such_key"));
    EXPECT_EQ(L"", english.getMsgTitle(L"no_such_key"));
    EXPECT_EQ(L"", english.getMsgDesc(L"no_such_key", L"Anna"));
}

TEST(LangText, TextsWithoutAnInstallFolderAreEmpty) {
    LangText english(2057);
    // With no install folder the path stays relative and leads to no file, so each lookup comes
    // back empty.
    EXPECT_EQ(L"Language\\English.ini", english.getLangIniPath());
    EXPECT_EQ(L"", english.getCommonText(L"common_ok"));
    EXPECT_EQ(L"", english.getMsgDesc(L"user_msg_join_teamspace", L"Anna", L"Sales"));
}

TEST(LangText, MessageDescriptionsAreFormattedWithTheArguments) {
    InstallFolder install;
    LangText english(2057);
    EXPECT_EQ(L"Anna added you to the team space Sales.",
              english.getMsgDesc(L"user_msg_join_teamspace", L"Anna", std::wstring(L"Sales")));
    // Wide and narrow texts and std::wstring objects can be mixed, and %s accepts each of them.
    EXPECT_EQ(L"Anna changed your role in the group Dev to viewer.",
              english.getMsgDesc(L"user_msg_group_role_update", L"Anna", L"Dev", "viewer"));
}

// A shipped format and its arguments may disagree (a translation dropped or added a
// conversion, a caller passes a number): the result never crashes nor reads beyond the
// arguments, and stays within 1023 characters.
TEST(LangText, MismatchedOrOverlongMessagesStaySafe) {
    orvane::testing::TempDir folder("install");
    orvane::testing::writeFile(folder.file("Language/EnglishMsg.ini"),
                               "[MSGDESC]\n"
                               "two_texts=%s added you to %s.\n"
                               "number=%d files\n"
                               "writes=%n%s\n"
                               "wide=%2000s|\n");
    InstallFolder install(folder.path());
    LangText english(2057);
    // A conversion without an argument stays in the text as it is written.
    EXPECT_EQ(L"Anna added you to %s.", english.getMsgDesc(L"two_texts", L"Anna"));
    EXPECT_EQ(L"%s added you to %s.", english.getMsgDesc(L"two_texts"));
    // The argument's own type decides how it is printed, so numbers fit %s and, in the next line,
    // a text fits %d.
    EXPECT_EQ(L"7 added you to 8.", english.getMsgDesc(L"two_texts", 7, 8));
    EXPECT_EQ(L"many files", english.getMsgDesc(L"number", L"many"));
    // In printf %n would write through a pointer. Here it is dropped without using up an argument,
    // so x goes to the %s behind it.
    EXPECT_EQ(L"x", english.getMsgDesc(L"writes", L"x"));
    std::wstring wide = english.getMsgDesc(L"wide", L"x");
    EXPECT_EQ(LangText::MaxMsgDescChars, wide.size());
    // The format pads x on the left to 2000 characters, so the first 1023 are blanks, and both x
    // and the bar fall behind the cut.
    EXPECT_EQ(std::wstring(1023, L' '), wide);
    std::wstring longName(3000, L'n');
    EXPECT_EQ(1023u, english.getMsgDesc(L"two_texts", longName, L"Sales").size());
}

TEST(LangText, ProcessWideContextServesTitlesAndRawDescriptions) {
    InstallFolder install;
    win32::setUserDefaultUILanguage(1033);
    EXPECT_EQ(2057, globalLangText().getLanguage());
    EXPECT_EQ(L"Confirm", getMsgTitle(L"msg_setting_confirm"));
    // Called without arguments, the process-wide function returns the format itself with its %s
    // left in, unlike the member function's formatted result.
    EXPECT_EQ(L"%s added you to the team space %s.", getMsgDesc(L"user_msg_join_teamspace"));
    // Each call must return the same object, not a new one.
    EXPECT_EQ(&globalLangText(), &globalLangText());
}

}  // namespace
