/*
 * Checks how the default UI language is chosen from a setter, ORVANE_UI_LANGUAGE and LANG, and how
 * a thread's locale follows that default until the thread sets its own. The setter and the
 * environment outlive a single call, so the order of calls inside a test matters.
 */
#include "platform/win32/Locale.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/win32/LastError.h"
#include "testing/TestEnvironment.h"

using orvane::testing::setEnv;

TEST(Locale, UiLanguageComesFromTheEnvironment) {
    struct Case {
        const char* uiLanguage;
        const char* lang;
        LANGID expected;
    };
    // A number in ORVANE_UI_LANGUAGE wins over LANG. "bogus" and "" fall through to LANG, where
    // both Chinese locales give 2052 and the other values, unset included, give 2057.
    const Case cases[] = {
        {nullptr, "zh_CN.UTF-8", 2052}, {nullptr, "zh_TW", 2052},     {nullptr, "en_US.UTF-8", 2057},
        {nullptr, "C", 2057},           {nullptr, nullptr, 2057},     {"1033", "zh_CN", 1033},
        {"bogus", "zh_CN", 2052},       {"", "de_DE", 2057},
    };
    for (const Case& c : cases) {
        setEnv("ORVANE_UI_LANGUAGE", c.uiLanguage);
        setEnv("LANG", c.lang);
        EXPECT_EQ(GetUserDefaultUILanguage(), c.expected)
            << (c.uiLanguage ? c.uiLanguage : "-") << " / " << (c.lang ? c.lang : "-");
    }
}

TEST(Locale, SetterOverridesUntilReset) {
    setEnv("ORVANE_UI_LANGUAGE", nullptr);
    setEnv("LANG", "en_GB.UTF-8");
    win32::setUserDefaultUILanguage(2052);
    EXPECT_EQ(GetUserDefaultUILanguage(), 2052);
    EXPECT_EQ(GetThreadLocale(), MAKELCID(2052, SORT_DEFAULT));
    win32::setUserDefaultUILanguage(0);
    EXPECT_EQ(GetUserDefaultUILanguage(), 2057);
}

TEST(Locale, ThreadLocaleIsPerThread) {
    win32::setUserDefaultUILanguage(2057);
    EXPECT_TRUE(SetThreadLocale(MAKELCID(2052, SORT_DEFAULT)));
    LCID other = 0;
    // The new thread has set no locale, so it reports the default.
    std::thread([&] { other = GetThreadLocale(); }).join();
    EXPECT_EQ(other, MAKELCID(2057, SORT_DEFAULT));
    EXPECT_EQ(LANGIDFROMLCID(GetThreadLocale()), 2052);
    // A refused call must leave the earlier choice of 2052 in force.
    EXPECT_FALSE(SetThreadLocale(0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(LANGIDFROMLCID(GetThreadLocale()), 2052);
}
