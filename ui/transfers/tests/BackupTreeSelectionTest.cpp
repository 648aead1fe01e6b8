// The include and exclude lists of constructed trees, the unique root folder name and the
// paths listed in advance for a stored selection.
#include <gtest/gtest.h>

#include <list>
#include <set>
#include <string>
#include <vector>

#include "ui/transfers/BackupTreeSelection.h"

namespace Orvane {
namespace {

typedef std::list<std::wstring> Paths;

// A tree in list order: the computer (hidden check, set) and nodes given as
// {path, checked, parent}.
std::vector<BackupTreeCheck> tree(std::initializer_list<BackupTreeCheck> nodes) {
    std::vector<BackupTreeCheck> all{{L"", true, true, -1}};
    all.insert(all.end(), nodes.begin(), nodes.end());
    return all;
}

TEST(BackupTreeSelectionTest, ChecksBecomeIncludeAndExcludeLists) {
    struct Case {
        const char* name;
        std::vector<BackupTreeCheck> nodes;
        Paths include;
        Paths exclude;
    };
    const Case cases[] = {
        {"checked and unchecked drives", tree({{L"C:", true, true, 0}, {L"D:", true, false, 0}}), {L"C:"}, {L"D:"}},
        {"nothing checked", tree({{L"C:", true, false, 0}}), {}, {L"C:"}},
        {"unchecked folder under a checked drive",
         tree({{L"C:", true, true, 0}, {L"C:\\a", true, false, 1}, {L"C:\\a\\b", true, false, 2}}), {L"C:"},
         {L"C:\\a"}},
        {"checked folder under an unchecked folder",
         tree({{L"C:", true, true, 0}, {L"C:\\a", true, false, 1}, {L"C:\\a\\b", true, true, 2}}),
         {L"C:", L"C:\\a\\b"}, {L"C:\\a"}},
        {"checked folder with checked children under an unchecked parent",
         tree({{L"C:", true, false, 0},
               {L"C:\\a", true, true, 1},
               {L"C:\\a\\x", true, true, 2},
               {L"C:\\a\\y", true, true, 2}}),
         {L"C:\\a"}, {L"C:"}},
        {"a node without a check box counts for nothing",
         tree({{L"C:", true, true, 0}, {L"C:\\sys", false, false, 1}, {L"C:\\sys\\x", true, false, 2}}), {L"C:"}, {}},
        {"repeats and order", tree({{L"D:", true, true, 0}, {L"C:", true, true, 0}, {L"D:", true, true, 0}}),
         {L"C:", L"D:"}, {}},
    };
    for (const Case& c : cases) {
        Paths include;
        Paths exclude;
        collectBackupSelection(c.nodes, include, exclude);
        EXPECT_EQ(include, c.include) << c.name;
        EXPECT_EQ(exclude, c.exclude) << c.name;
    }
}

TEST(BackupTreeSelectionTest, StoredDriveRootsTakeTheTreesForm) {
    EXPECT_EQ(treeFormPaths({L"C:\\", L"D:", L"C:\\a", L"C:\\a\\"}),
              (std::set<std::wstring>{L"C:", L"D:", L"C:\\a", L"C:\\a\\"}));
}

TEST(BackupTreeSelectionTest, ANewRootFolderNameIsUnique) {
    EXPECT_EQ(uniqueBackupRootName(L"Backup of desk", {}), L"Backup of desk");
    EXPECT_EQ(uniqueBackupRootName(L"Backup of desk", {L"other"}), L"Backup of desk");
    EXPECT_EQ(uniqueBackupRootName(L"N", {L"N", L"N(1)"}), L"N(2)");
    EXPECT_EQ(uniqueBackupRootName(L"N", {L"N", L"N(2)"}), L"N(1)");
    // A default name ending in a part in parentheses loses it from the first renaming on.
    EXPECT_EQ(uniqueBackupRootName(L"PC (old)", {L"PC (old)"}), L"PC (1)");
    EXPECT_EQ(uniqueBackupRootName(L"PC (old)", {L"PC (old)", L"PC (1)", L"PC (2)"}), L"PC (3)");
}

TEST(BackupTreeSelectionTest, TheStoredSelectionsAncestorsAreListedInAdvance) {
    const std::set<std::wstring> existing{L"C:", L"C:\\a", L"C:\\a\\b", L"C:\\a\\b\\c", L"D:", L"D:\\x", L"D:\\x\\y"};
    auto exists = [&](const std::wstring& path) { return existing.count(path) != 0; };
    auto selectable = [](const std::wstring& path) { return path != L"D:\\x\\y"; };
    EXPECT_EQ(backupPreloadPaths({}, {}, exists, selectable), std::vector<std::wstring>{L""});
    // An excluded folder three levels deep opens the tree down to it.
    EXPECT_EQ(backupPreloadPaths({L"C:"}, {L"C:\\a\\b\\c"}, exists, selectable),
              (std::vector<std::wstring>{L"", L"C:", L"C:\\a", L"C:\\a\\b"}));
    // A missing or unselectable exclusion opens nothing; an included folder opens its way.
    EXPECT_EQ(backupPreloadPaths({L"D:\\x"}, {L"C:\\gone\\z", L"D:\\x\\y"}, exists, selectable),
              (std::vector<std::wstring>{L"", L"D:"}));
}

}  // namespace
}  // namespace Orvane
