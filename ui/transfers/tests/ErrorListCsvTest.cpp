/*
 * Checks how error rows become a CSV file and how the user's choice of a target becomes a path.
 * Rows are written through drive C: and read back from the host's home folder, so the comparison
 * covers the exact bytes on disk. The save dialog is replaced by a chooser function that is shared
 * by the process, so a test that sets one must remove it again.
 */
#include "ui/transfers/ErrorListCsv.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/win32/SaveFileDialog.h"
#include "testing/TestEnvironment.h"

namespace Orvane {
namespace {

using orvane::testing::readFile;
using orvane::testing::sandboxDir;
using orvane::testing::sourceDir;

// Drive C: is the test's private home.
std::string hostOfC(const std::string& name) { return std::string(std::getenv("HOME")) + "/" + name; }

TEST(ErrorListCsvTest, AwkwardNamesSurviveAsTheGoldenFileHoldsThem) {
    // Covers quotes, commas, letters beyond ASCII, a line break inside a field, empty fields and
    // quotes that are already doubled.
    const std::vector<ErrorCsvLine> lines = {
        {L"report \"final\".doc", L"C:\\Users\\me\\report \"final\".doc", L"1.5 KB",
         L"Upload  Error code: 5  Cause: \"access\" denied"},
        {L"a,b.txt", L"C:\\x\\a,b.txt", L"--", L"Download"},
        {L"R\u00e9sum\u00e9 \u4e2d\u6587.pdf", L"42", L"0 B", L""},
        {L"two\r\nlines", L"", L"12 MB", L"x\"\"y"},
    };
    ASSERT_EQ(0, writeErrorCsv(L"C:\\errors.csv", lines));
    EXPECT_EQ(readFile(sourceDir() + "/ui/transfers/tests/golden/errors.csv"), readFile(hostOfC("errors.csv")));
}

TEST(ErrorListCsvTest, AnEmptyListIsTheByteOrderMarkAloneAndAnExistingFileIsReplaced) {
    // The old text is longer than the new three bytes, so a file that was overwritten without
    // being cut would show its tail.
    orvane::testing::writeFile(hostOfC("old.csv"), "old content that is longer");
    ASSERT_EQ(0, writeErrorCsv(L"C:\\old.csv", {}));
    EXPECT_EQ("\xEF\xBB\xBF", readFile(hostOfC("old.csv")));
}

TEST(ErrorListCsvTest, AnUnopenableTargetAnswersItsErrorAndWritesNothing) {
    EXPECT_NE(0, writeErrorCsv(L"C:\\no such folder\\errors.csv", {{L"a", L"b", L"1 B", L"c"}}));
    EXPECT_FALSE(orvane::testing::fileExists(hostOfC("no such folder/errors.csv")));
}

struct ChooseCase {
    const wchar_t* typed;  // nullptr: cancelled
    bool confirmed;
    const wchar_t* chosen;
};

TEST(ErrorListCsvTest, TheSaveDialogProposesTheNameAllowsANewFileAndAddsTheExtension) {
    // The extension is recognised in any case and added, never exchanged: "errors.txt" becomes
    // "errors.txt.csv". A path in a missing folder counts as not confirmed.
    const ChooseCase cases[] = {
        {L"C:\\errors.CSV", true, L"C:\\errors.CSV"},
        {L"C:\\errors.txt", true, L"C:\\errors.txt.csv"},
        {L"C:\\new", true, L"C:\\new.csv"},
        {L"C:\\missing folder\\x.csv", false, L""},
        {nullptr, false, L""},
    };
    for (const ChooseCase& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : L"(cancel)");
        std::wstring proposed;
        win32::setSaveFileChooser([&](const OPENFILENAMEW& request, std::wstring& chosen) {
            // Recorded before the cancel branch, so the proposed name is checked for the cancelled
            // case too.
            proposed = request.lpstrFile;
            if (c.typed == nullptr) return false;
            chosen = c.typed;
            return true;
        });
        std::wstring chosen;
        EXPECT_EQ(c.confirmed, chooseCsvFile(nullptr, L"C:\\TransTaskErrorList", chosen));
        EXPECT_EQ(L"C:\\TransTaskErrorList", proposed);
        if (c.confirmed) {
            EXPECT_EQ(c.chosen, chosen);
        }
    }
    // The chooser refers to locals of the loop that are gone by now, and the next test needs none
    // to be set.
    win32::setSaveFileChooser(nullptr);
}

TEST(ErrorListCsvTest, WithoutAChooserTheDialogCountsAsCancelled) {
    std::wstring chosen;
    EXPECT_FALSE(chooseCsvFile(nullptr, L"C:\\x", chosen));
}

}  // namespace
}  // namespace Orvane
