/*
 * Checks the per-user settings, which are kept as text in a Config.ini whose path is built from
 * the current user's id. Most tests create a UserConfigFixture first, because without a user reads
 * give the default and writes are dropped. Values then go through the typed setters and getters,
 * and some tests also write or read the raw file to pin down the stored text. Further tests cover
 * a change of user, a locale with digit grouping, texts that are no numbers, and writes from
 * several threads.
 */
#include "foundation/UserConfig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <locale>
#include <string>
#include <thread>
#include <vector>

#include "foundation/InIHelper.h"
#include "foundation/RegistryValues.h"
#include "foundation/tests/UserConfigFixture.h"
#include "testing/TestEnvironment.h"

using orvane::testing::UserConfigFixture;

namespace {

// A locale that groups digits in threes with ",", as many regional settings do.
class GroupingPunct : public std::numpunct<wchar_t> {
protected:
    wchar_t do_thousands_sep() const override { return L','; }
    // The string holds group sizes as character values, so "\3" is a group of three, not the digit
    // 3. The last size repeats: 1234567 becomes 1,234,567.
    std::string do_grouping() const override { return "\3"; }
};

// The same grouping for narrow streams, so that a number formatted through char is caught as well
// as one formatted through wchar_t.
class GroupingPunctNarrow : public std::numpunct<char> {
protected:
    char do_thousands_sep() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(UserConfig, PathIsBuiltFromTheUserIdTwice) {
    UserConfigFixture user(1234);
    std::wstring path = getUserConfigPath();
    const std::wstring tail = L"\\Orvane_Desk\\UserData\\1234\\1234\\Config.ini";
    // Must hold before the next line, where the subtraction would otherwise wrap around to a huge
    // position.
    ASSERT_GT(path.size(), tail.size());
    EXPECT_EQ(tail, path.substr(path.size() - tail.size()));
    EXPECT_EQ(std::wstring::npos, path.find(L'/'));
}

TEST(UserConfig, WithoutAUserReadsGiveTheDefaultAndWritesAreDropped) {
    // No fixture exists yet, so no user id is set and the path is empty. The fixture below must
    // not move up, or these calls would reach a real file.
    EXPECT_EQ(L"", getUserConfigPath());
    EXPECT_EQ(-1, getUserConfigInt(L"SETTINGS", L"Language", -1));
    EXPECT_EQ(L"dflt", getUserConfigString(L"SETTINGS", L"DownloadPath", L"dflt"));
    setUserConfigInt(L"SETTINGS", L"Language", 2052);
    writeConfigString(L"SETTINGS", L"DownloadPath", L"C:\\x");

    // Logging in later shows that nothing was written for user 0 or anyone else.
    UserConfigFixture user(1234);
    EXPECT_FALSE(orvane::testing::fileExists(user.configPath()));
    EXPECT_EQ(-1, getUserConfigInt(L"SETTINGS", L"Language", -1));
}

TEST(UserConfig, ACurrentUserKeepsWhatIsWritten) {
    // 2^32 + 77 has 77 in its low half, and that half is the id getUserID returns.
    setCurrentUser((int64_t{1} << 32) | 77);  // the id's low 32 bits
    EXPECT_EQ(77u, getUserID());
    setUserConfigInt64(L"USERINFO", L"IsLogOut", 1);
    EXPECT_EQ(1, getUserConfigInt64(L"USERINFO", L"IsLogOut", 0));
    // The second user reads from a different file, so the value written for 77 is not visible and
    // the default 0 comes back.
    setCurrentUser(78);
    EXPECT_EQ(0, getUserConfigInt64(L"USERINFO", L"IsLogOut", 0));
}

TEST(UserConfig, ReadsTheStoredValuesOfTheUser) {
    UserConfigFixture user(1234);
    user.writeConfig("[SETTINGS]\r\nLanguage=2052\r\nAutoRun=1\r\nDownloadPath=D:\\Down\r\n"
                     "[NETWORK]\r\nMaxDownloadSpeed=5000000000\r\n");
    EXPECT_EQ(2052, getUserConfigInt(L"SETTINGS", L"Language", -1));
    EXPECT_TRUE(getUserConfigBool(L"SETTINGS", L"AutoRun", false));
    // The two bubble keys are absent from the file. Asking with true once and with false once
    // shows that the default itself comes back.
    EXPECT_TRUE(getUserConfigBool(L"SETTINGS", L"SystemBubbleRemind", true));
    EXPECT_FALSE(getUserConfigBool(L"SETTINGS", L"ResourceBubbleRemind", false));
    EXPECT_EQ(L"D:\\Down", getUserConfigString(L"SETTINGS", L"DownloadPath", L""));
    // 5000000000 is above 2^32, so a detour through a 32-bit type would change it. Both 64-bit
    // readers have to see the same stored value.
    EXPECT_EQ(5000000000LL, getUserConfigInt64(L"NETWORK", L"MaxDownloadSpeed", 0));
    EXPECT_EQ(5000000000LL, readConfigInt64(L"NETWORK", L"MaxDownloadSpeed", 0));
    EXPECT_EQ(7, readConfigInt64(L"NETWORK", L"MaxUploadSpeed", 7));
}

TEST(UserConfig, WritesStoreDecimalTextThatReadsBack) {
    UserConfigFixture user(1234);
    setUserConfigInt64(L"USERINFO", L"IsLogOut", -5);
    setUserConfigUInt(L"SETTINGS", L"SystemBubbleRemind", 4294967295u);
    setUserConfigInt(L"TRANSTASK", L"MaxAsyncTransThread", 3);
    setUserConfigBool(L"SETTINGS", L"AutoRun", true);
    writeConfigInt64(L"NETWORK", L"MaxUploadSpeed", INT64_MIN);
    setUserConfigString(L"SETTINGS", L"DownloadPath", L"C:\\Users\\Ünïcode 下载");

    // Looks at the raw text as well, because a setter and a getter with the same mistake would
    // still agree with each other.
    std::string file = user.readConfig();
    EXPECT_NE(std::string::npos, file.find("IsLogOut=-5")) << file;
    EXPECT_NE(std::string::npos, file.find("SystemBubbleRemind=4294967295")) << file;
    EXPECT_NE(std::string::npos, file.find("AutoRun=1")) << file;

    EXPECT_EQ(-5, getUserConfigInt64(L"USERINFO", L"IsLogOut", 0));
    EXPECT_EQ(3, getUserConfigInt(L"TRANSTASK", L"MaxAsyncTransThread", 0));
    EXPECT_TRUE(getUserConfigBool(L"SETTINGS", L"AutoRun", false));
    EXPECT_EQ(INT64_MIN, readConfigInt64(L"NETWORK", L"MaxUploadSpeed", 0));
    EXPECT_EQ(L"C:\\Users\\Ünïcode 下载", getUserConfigString(L"SETTINGS", L"DownloadPath", L""));

    // Clearing stores an empty value instead of removing the key. The read therefore gives the
    // empty text and not "absent", which is kept for missing keys.
    clearUserConfigValue(L"SETTINGS", L"DownloadPath");
    EXPECT_EQ(L"", getUserConfigString(L"SETTINGS", L"DownloadPath", L"absent"));
    EXPECT_NE(std::string::npos, user.readConfig().find("DownloadPath=")) << "the key stays present";
}

TEST(UserConfig, NumbersNeverCarryDigitGrouping) {
    UserConfigFixture user(1234);
    // Each new locale takes over the facet passed to it and deletes it when no longer used, so
    // nothing is freed here. The global locale has to change before the setters run, since streams
    // take it over when they are constructed.
    std::locale previous = std::locale::global(
        std::locale(std::locale(std::locale::classic(), new GroupingPunct), new GroupingPunctNarrow));
    setUserConfigInt64(L"NETWORK", L"MaxDownloadSpeed", 1234567890123LL);
    setUserConfigInt(L"SETTINGS", L"PageLimit", 100000);
    std::string file = user.readConfig();
    EXPECT_NE(std::string::npos, file.find("MaxDownloadSpeed=1234567890123")) << file;
    EXPECT_NE(std::string::npos, file.find("PageLimit=100000")) << file;
    EXPECT_EQ(1234567890123LL, getUserConfigInt64(L"NETWORK", L"MaxDownloadSpeed", 0));
    EXPECT_EQ(100000, getUserConfigInt(L"SETTINGS", L"PageLimit", 0));
    // The global locale is shared by the whole process. The checks above are EXPECT, not ASSERT,
    // so a failed one does not skip this line.
    std::locale::global(previous);
}

// Numbers are read from the front: leading blanks are skipped and "17kb" gives 17. A text without
// a number, or one too large for the type asked for, gives the default -7, so 3000000000 fails as
// int but is read as int64.
TEST(UserConfig, UnparsableStoredValuesReadAsTheDefault) {
    UserConfigFixture user(1234);
    user.writeConfig("[S]\nword=abc\nempty=\nbool2=2\nboolWord=true\nhuge=99999999999999999999\n"
                     "intOverflow=3000000000\nlead=  42\ntrailing=17kb\nnegBool=-1\n");
    struct Case {
        const wchar_t* key;
        int intValue;
        int64_t int64Value;
        bool boolValue;
    } cases[] = {
        {L"word", -7, -7, true},
        {L"empty", -7, -7, true},
        {L"bool2", 2, 2, true},
        {L"boolWord", -7, -7, true},
        {L"huge", -7, -7, true},
        {L"intOverflow", -7, 3000000000LL, true},
        {L"lead", 42, 42, true},
        {L"trailing", 17, 17, true},
        {L"negBool", -1, -1, true},
        {L"absent", -7, -7, true},
    };
    for (const Case& c : cases) {
        // Narrows the key character by character, which is enough here because the keys are plain
        // ASCII.
        SCOPED_TRACE(std::string(c.key, c.key + wcslen(c.key)));
        EXPECT_EQ(c.intValue, getUserConfigInt(L"S", c.key, -7));
        EXPECT_EQ(c.int64Value, getUserConfigInt64(L"S", c.key, -7));
        EXPECT_EQ(c.boolValue, getUserConfigBool(L"S", c.key, true));
    }
}

// Each of the 8 threads writes 20 keys of its own into the same file. An update that rewrote the
// file from an outdated copy would lose keys of another thread, so all 160 are read back
// afterwards.
TEST(UserConfig, WritesFromManyThreadsAreAllKept) {
    UserConfigFixture user(1234);
    constexpr int kThreads = 8;
    constexpr int kKeysEach = 20;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int k = 0; k < kKeysEach; ++k)
                setUserConfigInt(L"TRANSTASK", L"key" + std::to_wstring(t) + L"_" + std::to_wstring(k), t * 100 + k);
        });
    }
    // Every thread has to be finished before the reading starts, and destroying a thread that was
    // not joined would end the process.
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) {
        for (int k = 0; k < kKeysEach; ++k)
            ASSERT_EQ(t * 100 + k,
                      getUserConfigInt(L"TRANSTASK", L"key" + std::to_wstring(t) + L"_" + std::to_wstring(k), -1));
    }
}

}  // namespace
