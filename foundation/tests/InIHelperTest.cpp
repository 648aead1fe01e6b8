/*
 * Checks typed reading and writing of ini values. The helper gets a path on drive C:, while the
 * tests reach the same file through its host path in the sandbox home, so they can also inspect
 * the raw text that was written.
 */
#include "foundation/InIHelper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "testing/TestEnvironment.h"

namespace {

// Files in a folder of drive C: (the sandbox home).
class InIHelperTest : public ::testing::Test {
protected:
    // An empty name gives the folder itself. It must exist before the first write, since SetValue
    // fails when the folder is missing.
    void SetUp() override { std::filesystem::create_directories(hostFile("")); }

    static std::wstring windowsPath(const std::string& name) {
        // Widens character by character, so names must be ASCII.
        return L"C:\\ini\\" + std::wstring(name.begin(), name.end());
    }
    static std::string hostFile(const std::string& name) {
        return orvane::testing::sandboxDir() + "/home/ini/" + name;
    }
};

TEST_F(InIHelperTest, ValuesOfEveryTypeRoundTrip) {
    CInIHelper ini(windowsPath("Config.ini"));
    EXPECT_TRUE(ini.SetValue(L"A", L"int", -42));
    EXPECT_TRUE(ini.SetValue(L"A", L"int64", int64_t(-9000000000LL)));
    EXPECT_TRUE(ini.SetValue(L"A", L"uint", uint32_t(4294967295u)));
    EXPECT_TRUE(ini.SetValue(L"A", L"bool", true));
    // The value holds the characters that have a meaning in ini files, an equals sign, a semicolon
    // and quotes, and must come back unchanged.
    EXPECT_TRUE(ini.SetValue(L"B", L"text", std::wstring(L"a = b; \"c\"")));
    EXPECT_TRUE(ini.SetValue(L"B", L"empty", std::wstring()));

    EXPECT_EQ(-42, ini.GetValue(L"A", L"int", 0));
    EXPECT_EQ(-9000000000LL, ini.GetValue(L"A", L"int64", int64_t(0)));
    // Read as 64 bits, because 4294967295 does not fit into an int.
    EXPECT_EQ(4294967295LL, ini.GetValue(L"A", L"uint", int64_t(0)));
    EXPECT_TRUE(ini.GetValue(L"A", L"bool", false));
    EXPECT_EQ(L"a = b; \"c\"", ini.GetValue(L"B", L"text", std::wstring()));
    // A key that is present with an empty value is not a missing key, so the default is not used.
    EXPECT_EQ(L"", ini.GetValue(L"B", L"empty", std::wstring(L"default")));
    EXPECT_EQ(L"default", ini.GetValue(L"B", L"absent", std::wstring(L"default")));
    // By the overload rules a wide literal converts to bool sooner than to std::wstring, so this
    // line would notice if the bool form were picked.
    EXPECT_EQ(L"literal", ini.GetValue(L"B", L"absent", L"literal"));
    EXPECT_TRUE(ini.SetValue(L"B", L"fromLiteral", L"abc"));
    EXPECT_EQ(L"abc", ini.GetString(L"B", L"fromLiteral", L""));
    // Keys are found whatever their case, as on Windows.
    EXPECT_EQ(-42, ini.GetValue(L"a", L"INT", 0));

    std::string file = orvane::testing::readFile(hostFile("Config.ini"));
    EXPECT_NE(std::string::npos, file.find("int64=-9000000000")) << file;
    EXPECT_NE(std::string::npos, file.find("bool=1")) << file;
}

TEST_F(InIHelperTest, LongValuesAreCutTo1023Characters) {
    CInIHelper ini(windowsPath("Long.ini"));
    std::wstring value(2000, L'x');
    // Index 1022 is the 1023rd character, the last one kept. Finding the y at the end shows that
    // the cut falls exactly behind it.
    value[1022] = L'y';
    ASSERT_TRUE(ini.SetValue(L"S", L"long", value));
    std::wstring read = ini.GetString(L"S", L"long", L"");
    EXPECT_EQ(1023u, read.size());
    EXPECT_EQ(L'y', read.back());
}

TEST_F(InIHelperTest, MissingFileOrFolder) {
    CInIHelper missing(windowsPath("absent.ini"));
    EXPECT_EQ(L"dflt", missing.GetString(L"S", L"k", L"dflt"));
    EXPECT_EQ(5, missing.GetValue(L"S", L"k", 5));

    // Writing creates no missing folders and reports false, while reading still gives the default.
    CInIHelper noFolder(windowsPath("no\\such\\folder\\x.ini"));
    EXPECT_FALSE(noFolder.SetValue(L"S", L"k", 1));
    EXPECT_EQ(9, noFolder.GetValue(L"S", L"k", 9));
}

}  // namespace
