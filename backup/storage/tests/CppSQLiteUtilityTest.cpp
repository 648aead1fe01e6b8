/*
 * Checks the helpers that turn text into SQL literals and LIKE patterns, first as plain string
 * conversions and then inside statements that SQLite runs. The second part matters because an
 * escaped text is only right if SQLite reads it back as the same text, and a subtree pattern only
 * if it matches no neighbouring folder.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "backup/storage/CppSQLite3DB.h"
#include "backup/storage/CppSQLiteUtility.h"
#include "testing/TestEnvironment.h"

namespace {

TEST(SqlLiterals, QuotesAndLikeCharactersAreEscaped) {
    struct Case {
        std::string text;
        std::string literal;
        std::string like;
    };
    // A literal only has its quotes doubled. A LIKE pattern also gets a slash before % _ ( ) [ ] ^
    // and &, while backslashes pass unchanged in both, so Windows paths stay readable.
    const Case cases[] = {
        {"O'Neil's", "O''Neil''s", "O''Neil''s"},
        {"a_b%c(1)", "a_b%c(1)", "a/_b/%c/(1/)"},
        {"[x]^&", "[x]^&", "/[x/]/^/&"},
        {"''", "''''", "''''"},
        {"", "", ""},
        {"C:\\plain\\path", "C:\\plain\\path", "C:\\plain\\path"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.literal, CppSQLiteUtility::formatSqlStr(c.text)) << c.text;
        EXPECT_EQ(c.like, CppSQLiteUtility::formaSqlLikeStr(c.text)) << c.text;
        // The way back starts from the LIKE form and has to undo both the slashes and the doubled
        // quotes.
        EXPECT_EQ(c.text, CppSQLiteUtility::unformaSqlLikeStr(c.like)) << c.text;
    }
}

TEST(SqlLiterals, WideFormsGiveUtf8) {
    EXPECT_EQ("C:\\\xe6\x96\x87\xe4\xbb\xb6''s", CppSQLiteUtility::formatSqlStr(L"C:\\\u6587\u4ef6's"));
    EXPECT_EQ("\xc3\xa9/_1", CppSQLiteUtility::formaSqlLikeStr(std::wstring(L"\u00e9_1")));
    EXPECT_EQ("\xc3\xa9_1", CppSQLiteUtility::unformaSqlLikeStr(std::wstring(L"\u00e9/_1")));
    EXPECT_EQ("", CppSQLiteUtility::formatSqlStr(std::wstring()));
}

// The escaped texts in real statements: a literal cannot be ended early, and a subtree
// pattern matches % and _ only as themselves.
class SqlLiteralsInSqlite : public ::testing::Test {
protected:
    void SetUp() override {
        db_.open(dir_.file("like.db").c_str());
        db_.execDML("create table node(path text);");
        for (const char* path : kPaths) {
            db_.execDML(("insert into node values('" + CppSQLiteUtility::formatSqlStr(path) +
                         "');").c_str());
        }
    }

    // The backslash is added before escaping and the closing % after it, so that % is the only
    // wildcard. The pattern works only together with the escape '/' clause, which tells SQLite
    // what the slashes mean.
    std::set<std::string> subtreeOf(const std::wstring& folder) {
        const std::string sql = "select path from node where path like '" +
                                CppSQLiteUtility::formaSqlLikeStr(folder + L"\\") +
                                "%' escape '/';";
        std::set<std::string> found;
        for (CppSQLite3Query q = db_.execQuery(sql.c_str()); !q.eof(); q.nextRow()) {
            found.insert(q.getStringField(0));
        }
        return found;
    }

    // Folders with special characters stand beside names they could be confused with, such as a_b
    // beside axb, and 100% beside 100x and 1000.
    static constexpr const char* kPaths[] = {
        "C:\\100%\\a",   "C:\\100x\\b",   "C:\\1000\\c",   "C:\\a_b\\d", "C:\\axb\\e",
        "C:\\it's\\f",   "C:\\[x]\\g",    "C:\\x\\h",      "C:\\(1)&^\\i", "C:\\(1)&^x\\j",
    };
    orvane::testing::TempDir dir_{"like"};
    CppSQLite3DB db_;
};

TEST_F(SqlLiteralsInSqlite, LiteralsStoreTheTextUnchanged) {
    EXPECT_EQ(1, db_.execScalar(("select count(*) from node where path = '" +
                                 CppSQLiteUtility::formatSqlStr(std::wstring(L"C:\\it's\\f")) +
                                 "';").c_str()));
    const std::string hostile = "x'); drop table node; --";
    db_.execDML(("insert into node values('" + CppSQLiteUtility::formatSqlStr(hostile) + "');").c_str());
    EXPECT_EQ(1, db_.execScalar(("select count(*) from node where path = '" +
                                 CppSQLiteUtility::formatSqlStr(hostile) + "';").c_str()));
    // The ten fixture paths plus the text just added: the quote inside it did not end the literal,
    // and the table is still there.
    EXPECT_EQ(11, db_.execScalar("select count(*) from node;"));
}

TEST_F(SqlLiteralsInSqlite, LikePatternsMatchOnlyTheirSubtree) {
    // Unescaped, the pattern C:\100%\% would also match the rows under 100x and 1000.
    EXPECT_EQ((std::set<std::string>{"C:\\100%\\a"}), subtreeOf(L"C:\\100%"));
    EXPECT_EQ((std::set<std::string>{"C:\\a_b\\d"}), subtreeOf(L"C:\\a_b"));
    EXPECT_EQ((std::set<std::string>{"C:\\it's\\f"}), subtreeOf(L"C:\\it's"));
    EXPECT_EQ((std::set<std::string>{"C:\\[x]\\g"}), subtreeOf(L"C:\\[x]"));
    EXPECT_EQ((std::set<std::string>{"C:\\(1)&^\\i"}), subtreeOf(L"C:\\(1)&^"));
    // Three paths begin with C:\10, but the added backslash demands a folder of exactly that name,
    // so nothing is found.
    EXPECT_EQ(std::set<std::string>{}, subtreeOf(L"C:\\10"));
}

}  // namespace
