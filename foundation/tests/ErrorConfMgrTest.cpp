/*
 * Checks the table that gives a description and an advice text for an error code. Small tables are
 * written into the sandbox home and read through drive C:, while the later tests read the shipped
 * English and Chinese files through an install folder. An unknown code falls back to the default
 * entry with code -1, or to empty texts when there is none. Lookups work without a call of load(),
 * whose result only tells whether the file was read.
 */
#include "foundation/ErrorConfMgr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win32/Locale.h"
#include "platform/win32/Text.h"
#include "testing/InstallFolder.h"
#include "testing/TestEnvironment.h"

using orvane::testing::InstallFolder;
using Orvane::ErrorConfMgr;

namespace {

// Each call overwrites the same errors.ini. The caller owns the returned table.
std::unique_ptr<ErrorConfMgr> tableOf(const std::string& content) {
    orvane::testing::writeFile(orvane::testing::sandboxDir() + "/home/errors.ini", content);
    return ErrorConfMgr::create(L"C:\\errors.ini");
}

// Code 0 shows two rules at once: the line without a code and the one with "x9" both read as 0,
// and the first of them wins, giving "No code.". The blanks in "  42" are skipped, and 7 occurs
// only in an "<Other" line, so it counts as unknown.
TEST(ErrorConfMgr, LookupTable) {
    auto table = tableOf(
        "<ErrorList>\r\n"
        "<ErrorMsg cd=\"-1\" des=\"General failure.\" advice=\"Try again.\"/>\r\n"
        "<ErrorMsg cd=\"-9538\" des=\"Not running.\" advice=\"Start it.\"/>\r\n"
        "<ErrorMsg cd=\"-9538\" des=\"Second line.\" advice=\"Ignored.\"/>\r\n"
        "<ErrorMsg cd=\"  42\" des=\"Blanks before.\" advice=\"\"/>\r\n"
        "<ErrorMsg des=\"No code.\" advice=\"Zero.\"/>\r\n"
        "<ErrorMsg cd=\"x9\" des=\"Not a number.\" advice=\"Also zero.\"/>\r\n"
        "<Other cd=\"7\" des=\"Not an entry.\"/>\r\n"
        "<ErrorMsg cd=\"-1\" des=\"Last default.\" advice=\"Last advice.\"/>\r\n"
        "<ErrorMsg cd=\"5\" advice=\"see des above\" des=\"Whole names.\"/>\r\n");
    EXPECT_EQ(0, table->load());
    struct Case {
        int code;
        const wchar_t* description;
        const wchar_t* advice;
    } cases[] = {
        {-9538, L"Not running.", L"Start it."},      // the first line of a code wins
        {42, L"Blanks before.", L""},
        {0, L"No code.", L"Zero."},                   // a missing or unreadable code is 0
        {7, L"Last default.", L"Last advice."},       // only "<ErrorMsg" lines count
        {-1, L"General failure.", L"Try again."},     // the code's own (first) entry
        {12345, L"Last default.", L"Last advice."},   // the default: the last -1 line
        {5, L"Whole names.", L"see des above"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.description, table->getDescription(c.code));
        EXPECT_EQ(c.advice, table->getAdvice(c.code));
    }
}

// With an entry for code 3 only, code 4 has no -1 entry to fall back to.
TEST(ErrorConfMgr, WithoutDefaultEntryUnknownCodesAreEmpty) {
    auto table = tableOf("<ErrorMsg cd=\"3\" des=\"Three.\" advice=\"A.\"/>\n");
    EXPECT_EQ(L"Three.", table->getDescription(3));
    EXPECT_EQ(L"", table->getDescription(4));
    EXPECT_EQ(L"", table->getAdvice(4));
}

TEST(ErrorConfMgr, MissingFileGivesEmptyTexts) {
    auto table = ErrorConfMgr::create(L"C:\\no\\such.ini");
    // A failed load returns -1 but leaves a table that can still be asked.
    EXPECT_EQ(-1, table->load());
    EXPECT_EQ(L"", table->getDescription(-1));
    EXPECT_EQ(L"", table->getAdvice(-9538));
}

TEST(ErrorConfMgr, TextsAreReadInTheAnsiCodePage) {
    // The byte e9 is an accented e in code page 1252 but is not valid UTF-8 in this place, so the
    // text comes out right only if the set code page is used.
    win32::setAnsiCodePage(1252);
    auto table = tableOf("<ErrorMsg cd=\"1\" des=\"Caf\xe9 ferm\xe9.\" advice=\"\"/>\n");
    EXPECT_EQ(L"Caf\u00e9 ferm\u00e9.", table->getDescription(1));
    // The code page holds for the whole process, so it is set back for the tests that follow. A
    // failed EXPECT does not return, so this line is still reached.
    win32::setAnsiCodePage(0);
}

TEST(ErrorConfMgr, ProcessWideTableReadsTheShippedEnglishFile) {
    InstallFolder install;
    win32::setUserDefaultUILanguage(1033);
    EXPECT_EQ(L"P:\\Language\\EnglishError.ini", Orvane::getErrorIniPath());
    ErrorConfMgr* table = ErrorConfMgr::getInstance();
    ASSERT_EQ(table, ErrorConfMgr::getInstance());
    EXPECT_EQ(L"Orvane Desk is not running.", table->getDescription(-9538));
    EXPECT_FALSE(table->getAdvice(-9538).empty());
    // The code -424242 has no entry of its own, so both lookups must end at the default text.
    EXPECT_EQ(table->getDescription(-1), table->getDescription(-424242));
    EXPECT_FALSE(table->getDescription(-1).empty());
}

// When this runs in one process with the English test, the table must follow the changed language
// and not keep the English texts.
TEST(ErrorConfMgr, ProcessWideTableReadsTheShippedChineseFile) {
    InstallFolder install;
    win32::setUserDefaultUILanguage(2052);
    EXPECT_EQ(L"P:\\Language\\ChineseError.ini", Orvane::getErrorIniPath());
    ErrorConfMgr* table = ErrorConfMgr::getInstance();
    std::wstring description = table->getDescription(-9538);
    EXPECT_FALSE(description.empty());
    EXPECT_NE(L"Orvane Desk is not running.", description);
}

// Every code the program and the add-in show must have its own text in both languages.
TEST(ErrorConfMgr, ShippedFilesCoverTheCodesInUse) {
    InstallFolder install;
    for (const char* file : {"Language\\EnglishError.ini", "Language\\ChineseError.ini"}) {
        SCOPED_TRACE(file);
        // Widens the name character by character, which is right for ASCII names only.
        auto table = ErrorConfMgr::create(install.windowsPath() + std::wstring(file, file + strlen(file)));
        ASSERT_EQ(0, table->load());
        std::wstring general = table->getDescription(-1);
        EXPECT_FALSE(general.empty());
        for (int code : {-100, -1000, -1500, -8023, -9300, -9301, -9450, -9538}) {
            SCOPED_TRACE(code);
            // A code without its own line would return the default text, so a text that differs
            // from it proves that the entry exists.
            EXPECT_NE(general, table->getDescription(code));
            EXPECT_FALSE(table->getAdvice(code).empty());
        }
    }
}

}  // namespace
