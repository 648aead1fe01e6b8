/*
 * Checks the selection rules on filters built straight from two lists, with a null context and so
 * without databases. isExcluded walks up from a path and takes the answer of the nearest listed
 * ancestor, while isFiltered looks only for the path itself and otherwise returns the parent's
 * state it was given. Both rely on entries having one canonical form, which checkSelectPath
 * produces or refuses. Each test makes its own filters, so the order of the tests does not matter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backup/engine/VaultineFilterMgr.h"

namespace {

std::unique_ptr<VaultineFilterMgr> makeFilter(const std::list<std::wstring>& include,
                                              const std::list<std::wstring>& exclude) {
    return std::unique_ptr<VaultineFilterMgr>(createFilter(nullptr, include, exclude));
}

struct ExcludedCase {
    const wchar_t* path;
    bool excluded;
};

TEST(SelectionFilter, ExcludedFollowsTheNearestListedAncestor) {
    auto filter = makeFilter({L"C:", L"C:\\Windows\\Fonts", L"D:\\Data"},
                             {L"C:\\Windows", L"D:\\Data\\Cache"});
    // For C:\Windows\Fonts\arial.ttf the walk meets the included Fonts before the excluded
    // Windows, so the file is kept. D: is excluded although D:\Data is chosen: an entry says
    // nothing about the folders above it.
    const ExcludedCase cases[] = {
        {L"C:", false},
        {L"C:\\Users", false},
        {L"C:\\Users\\me\\a.txt", false},
        {L"C:\\Windows", true},
        {L"C:\\Windows\\x", true},
        {L"C:\\Windows\\Fonts", false},
        {L"C:\\Windows\\Fonts\\arial.ttf", false},
        {L"C:\\WindowsOld", false},  // a sibling with a longer name is not below it
        {L"D:", true},
        {L"D:\\Other", true},
        {L"D:\\Data", false},
        {L"D:\\Data\\Cache", true},
        {L"D:\\Data\\Cache\\deep\\deeper\\deepest\\file.bin", true},
        {L"D:\\Data\\Cached", false},
        {L"E:\\anything", true},
        {L"", true},
    };
    for (const ExcludedCase& c : cases) {
        EXPECT_EQ(c.excluded, filter->isExcluded(c.path)) << std::wstring(c.path).size();
    }
}

TEST(SelectionFilter, ExcludedCutsLongPathsBeforeWalkingUp) {
    // Far deeper than the longest listed path: the walk still finds the listed ancestor.
    auto filter = makeFilter({L"C:\\a"}, {L"C:\\a\\b"});
    std::wstring deep = L"C:\\a\\b";
    std::wstring shallow = L"C:\\a\\c";
    // Adds 1,200 characters to each path, while the longest listed one has 6. The second path must
    // get past the unlisted C:\a\c to the included C:\a, without matching its sibling C:\a\b.
    for (int i = 0; i < 200; ++i) {
        deep += L"\\level";
        shallow += L"\\level";
    }
    EXPECT_TRUE(filter->isExcluded(deep));
    EXPECT_FALSE(filter->isExcluded(shallow));
}

TEST(SelectionFilter, FilteredIsDecidedByAnExactEntryElseByTheParent) {
    auto filter = makeFilter({L"D:\\Data"}, {L"D:\\Data\\Tmp"});
    EXPECT_TRUE(filter->isExcluded(L"D:"));
    // The second argument is the parent's state. It loses to a listed path, as here, and is
    // returned unchanged for an unlisted one such as D:\Other.
    EXPECT_FALSE(filter->isFiltered(L"D:\\Data", true));
    EXPECT_TRUE(filter->isFiltered(L"D:\\Other", true));
    EXPECT_FALSE(filter->isFiltered(L"D:\\Other", false));
    EXPECT_TRUE(filter->isFiltered(L"D:\\Data\\Tmp", false));
    EXPECT_FALSE(filter->isFiltered(L"D:\\Data\\Tmp\\x", false));  // only exact entries
}

TEST(SelectionFilter, LetterCaseMakesDifferentEntriesBelowTheDrive) {
    auto filter = makeFilter({L"C:\\Data"}, {L"C:\\data"});
    EXPECT_FALSE(filter->isExcluded(L"C:\\Data\\x"));
    EXPECT_TRUE(filter->isExcluded(L"C:\\data\\x"));
    // Matches neither entry, and C: is not listed, so it is excluded for want of an ancestor.
    EXPECT_TRUE(filter->isExcluded(L"C:\\DATA\\x"));
}

TEST(SelectionFilter, APathInBothListsStaysIncluded) {
    auto filter = makeFilter({L"C:\\Both"}, {L"C:\\Both"});
    EXPECT_FALSE(filter->isExcluded(L"C:\\Both\\file"));
    EXPECT_FALSE(filter->isFiltered(L"C:\\Both", true));
}

TEST(SelectionFilter, DriveRootsInEveryFormMatchTheWalk) {
    // The walk up from "C:\x" ends at "C:": a root given as "C:\" or "c:" must match it.
    for (const wchar_t* root : {L"C:", L"C:\\", L"c:", L"c:\\", L"C:/"}) {
        auto filter = makeFilter({root}, {});
        EXPECT_FALSE(filter->isExcluded(L"C:\\Users\\me")) << root;
        EXPECT_FALSE(filter->isExcluded(L"C:")) << root;
        // The path asked about may end in a backslash too, not just the listed root.
        EXPECT_FALSE(filter->isExcluded(L"C:\\")) << root;
        EXPECT_FALSE(filter->isFiltered(L"C:", true)) << root;
    }
    // The drive letter is also raised when a folder follows it; the folder's own name keeps its
    // case.
    auto lower = makeFilter({L"d:\\Data"}, {});
    EXPECT_FALSE(lower->isExcluded(L"D:\\Data\\x"));
}

TEST(SelectionFilter, RefusedPathsTakeNoPartInTheSelection) {
    auto filter =
        makeFilter({L"C:\\Data\\..", L"C:\\a\\.\\b", L"relative\\x", L"\\\\server\\share"},
                   {L"C:\\Data\\..\\Windows"});
    // Resolved, C:\Data\.. would be C: and would include the whole drive.
    EXPECT_TRUE(filter->isExcluded(L"C:\\anything"));
    EXPECT_TRUE(filter->isExcluded(L"C:\\Windows\\x"));
    // Shows that the refused exclude entry was not taken as C:\Windows, which would give true
    // here. The line above cannot show it: with nothing included, that path is excluded either
    // way.
    EXPECT_FALSE(filter->isFiltered(L"C:\\Windows", false));
}

struct CheckCase {
    const wchar_t* in;
    const wchar_t* out;  // nullptr: refused
};

TEST(SelectionFilter, CheckSelectPathCanonicalisesOrRefuses) {
    const CheckCase cases[] = {
        {L"C:", L"C:"},
        {L"C:\\", L"C:"},
        {L"c:", L"C:"},
        {L"c:\\Users\\Me", L"C:\\Users\\Me"},
        {L"C:/Users/Me/", L"C:\\Users\\Me"},
        {L"\\\\?\\C:\\Data", L"C:\\Data"},
        {L"C:\\a..b\\c.d", L"C:\\a..b\\c.d"},
        {L"C:\\Data\\..", nullptr},
        {L"C:\\..\\etc", nullptr},
        {L"C:\\a\\.\\b", nullptr},
        {L"C:\\a\\\\b", nullptr},
        {L"C:Data", nullptr},
        {L"Data", nullptr},
        {L"", nullptr},
        {L"\\\\server\\share", nullptr},
        {L"1:\\x", nullptr},
        {L"C:\\a:b", nullptr},
        {L"C:\\a*b", nullptr},
        {L"C:\\a\nb", nullptr},
    };
    for (const CheckCase& c : cases) {
        // A value no case expects, so that a refusal that still wrote to the output would be
        // noticed.
        std::wstring out = L"untouched";
        const bool ok = VaultineFilterMgr::checkSelectPath(c.in, out);
        if (c.out == nullptr) {
            EXPECT_FALSE(ok) << std::wstring(c.in).size();
            EXPECT_EQ(L"untouched", out);
        } else {
            EXPECT_TRUE(ok);
            EXPECT_EQ(c.out, out);
        }
    }
}

}  // namespace
