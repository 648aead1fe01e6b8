/*
 * Checks the PINYIN and TREE text orders in two ways. Real ORDER BY queries over a one-column
 * table show how rows sort by collation name on a freshly opened connection, and direct calls of
 * the comparison functions pin their exact results of -1, 0 and 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backup/storage/CppSQLite3Collations.h"
#include "backup/storage/CppSQLite3DB.h"
#include "backup/storage/CppSQLiteUtility.h"
#include "testing/TestEnvironment.h"

namespace {

class Collations : public ::testing::Test {
protected:
    void SetUp() override {
        db_.open(dir_.file("collate.db").c_str());
        db_.execDML("create table node(path text);");
    }

    void insert(const std::vector<std::string>& texts) {
        for (const std::string& text : texts) {
            db_.execDML(("insert into node values('" + CppSQLiteUtility::formatSqlStr(text) +
                         "');").c_str());
        }
    }

    // rowid breaks ties, so texts the collation calls equal come out in the order they were
    // inserted.
    std::vector<std::string> ordered(const char* collation) {
        const std::string sql =
            std::string("select path from node order by path collate ") + collation + ", rowid;";
        std::vector<std::string> texts;
        for (CppSQLite3Query q = db_.execQuery(sql.c_str()); !q.eof(); q.nextRow()) {
            texts.push_back(q.getStringField(0));
        }
        return texts;
    }

    static int compare(int (*collation)(void*, int, const void*, int, const void*),
                       const std::string& a, const std::string& b) {
        // The lengths travel beside the pointers, so a text may hold a NUL byte and still reach
        // the function whole.
        return collation(nullptr, static_cast<int>(a.size()), a.data(),
                         static_cast<int>(b.size()), b.data());
    }

    orvane::testing::TempDir dir_{"collate"};
    CppSQLite3DB db_;
};

TEST_F(Collations, PinyinIsLogicalOrder) {
    insert({"file10", "File2", "abc", "ABC", "file1", "b", "\xc3\xa9t\xc3\xa9", "a2b10", "a2b9"});
    // Runs of digits compare by value, which puts a2b9 before a2b10 and File2 between file1 and
    // file10. Case does not count: abc precedes ABC only because it was inserted first.
    EXPECT_EQ((std::vector<std::string>{"a2b9", "a2b10", "abc", "ABC", "b", "file1", "File2",
                                        "file10", "\xc3\xa9t\xc3\xa9"}),
              ordered("PINYIN"));
    EXPECT_EQ(0, compare(Vaultine::pinyinCompare, "ABC", "abc"));
    EXPECT_EQ(-1, compare(Vaultine::pinyinCompare, "File2", "file10"));
    EXPECT_EQ(1, compare(Vaultine::pinyinCompare, "x", ""));
}

TEST_F(Collations, TreePutsAFolderBeforeItsRows) {
    insert({"a\\b", "a b", "a", "A", "a\\", "\xc3\xa9", "z"});
    // Unsigned bytes: upper case first, space (32) before backslash (92), UTF-8 last.
    EXPECT_EQ((std::vector<std::string>{"A", "a", "a b", "a\\", "a\\b", "z", "\xc3\xa9"}),
              ordered("TREE"));
    EXPECT_EQ(-1, compare(Vaultine::treeCompare, "a", "a\\b"));
    EXPECT_EQ(0, compare(Vaultine::treeCompare, "ab", "ab"));
    EXPECT_EQ(1, compare(Vaultine::treeCompare, "\xc3", "a"));
    // The explicit length of 3 keeps the NUL and the byte behind it; a string built from the bare
    // literal would end at "a" and prove nothing.
    EXPECT_EQ(0, compare(Vaultine::treeCompare, std::string("a\0x", 3), std::string("a\0y", 3)))
        << "a NUL ends the text";
}

}  // namespace
