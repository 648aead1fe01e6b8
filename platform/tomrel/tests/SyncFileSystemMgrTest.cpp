/*
 * Runs the file manager of a signed-in user against a real store: listing, paging, creating,
 * renaming, moving, deleting, versions, search and a local folder. A test builds its tree with the
 * fixture's folder() and file(), turns node ids into paths with pathOf(), calls fs() and checks
 * both the return code and the nodes that result. Id 0 is the user's root, and 0 as a return code
 * is success. Where the manager offers no way in, such as another account's nodes or the stored
 * content, a test goes through cloud::NodeTable on the same data.
 */
#include "platform/tomrel/SyncFileSystemMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/cloud/NodeTable.h"
#include "platform/tomrel/tests/FileTreeFixture.h"
#include "platform/win32/DriveTable.h"
#include "testing/TestEnvironment.h"

namespace tomrel::testing {
namespace {

using Mgr = SyncFileSystemMgr;

class SyncFileSystemTest : public FileTreeFixture {
protected:
    // Lists one page of a folder and keeps the names in the order the manager gave them, so that
    // comparing vectors checks order as well as content. A failed listing is recorded but doesn't
    // end the test; the result is then whatever had been put in the list.
    std::vector<std::wstring> names(int64_t parent, PageParam page, int64_t* total = nullptr) {
        std::list<FILE_DIR_INFO> nodes;
        // No folder has -1 children, so a total the call forgets to write can't pass for a valid
        // count.
        int64_t count = -1;
        EXPECT_EQ(0, fs()->listRemote(pathOf(parent), nodes, page, count));
        if (total != nullptr) {
            *total = count;
        }
        std::vector<std::wstring> result;
        for (const FILE_DIR_INFO& node : nodes) {
            result.push_back(node.name);
        }
        return result;
    }
};

// The defaults ask for the first 100 nodes, more than the tests relying on them create, so paging
// stays out of the way unless a test sets it.
PageParam pageOf(std::list<OrderParam> orders, int64_t offset = 0, int32_t limit = 100) {
    PageParam page;
    page.orders = std::move(orders);
    page.offset = offset;
    page.limit = limit;
    return page;
}

// One requested order and the complete listing it must give; the label goes into the failure
// trace.
struct OrderCase {
    const char* label;
    std::list<OrderParam> orders;
    std::vector<std::wstring> expected;
};

// Sizes and times of the files rise together (a.doc 10/100, B.txt 20/200, c.txt 30/300), so both
// descending orders expect the same file sequence. beta is created before Alpha: where the two
// folders tie on size, the newer Alpha comes first, against what creation order would give.
TEST_F(SyncFileSystemTest, ListsInTheOrderAsked) {
    folder(0, L"beta");
    folder(0, L"Alpha");
    file(0, L"c.txt", 30, 300);
    file(0, L"a.doc", 10, 100);
    file(0, L"B.txt", 20, 200);

    // An empty order list puts folders first, while an explicit order by name mixes folders and
    // files. The last case shows the difference: the unknown field is dropped, "name" still counts
    // although its direction is unknown, and the result is ascending by name with a.doc ahead of
    // Alpha, because '.' sorts before 'l'.
    const OrderCase cases[] = {
        {"server order: folders first, by name ignoring case", {},
         {L"Alpha", L"beta", L"a.doc", L"B.txt", L"c.txt"}},
        {"name descending in upper case",
         {{"name", "DESC"}},
         {L"c.txt", L"beta", L"B.txt", L"Alpha", L"a.doc"}},
        {"type then name", {{"type", "asc"}, {"name", "asc"}},
         {L"Alpha", L"beta", L"a.doc", L"B.txt", L"c.txt"}},
        {"size descending, folders (size 0) last, newest first", {{"size", "desc"}},
         {L"c.txt", L"B.txt", L"a.doc", L"Alpha", L"beta"}},
        {"modifiedAt is the modification time", {{"type", "desc"}, {"modifiedAt", "desc"}},
         {L"c.txt", L"B.txt", L"a.doc", L"Alpha", L"beta"}},
        {"extension order for typeStr", {{"typeStr", "asc"}, {"name", "asc"}},
         {L"Alpha", L"beta", L"a.doc", L"B.txt", L"c.txt"}},
        {"an unknown field and direction are ignored",
         {{"name; DROP TABLE nodes", "asc"}, {"name", "sideways"}},
         {L"a.doc", L"Alpha", L"B.txt", L"beta", L"c.txt"}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.expected, names(0, pageOf(c.orders)));
    }
}

// Reads 25 children in pages of ten. They tie on the requested sort key, so the pages fit together
// only if the listing breaks ties the same way on each call; otherwise a child could show up on
// two pages and another on none.
TEST_F(SyncFileSystemTest, PagesCoverEveryChildOnceAndReportTheTotal) {
    int64_t parent = folder(0, L"many");
    for (int i = 0; i < 25; ++i) {
        // Equal sizes make the order by size a tie throughout.
        file(parent, L"same size " + std::to_wstring(i), 5);
    }
    std::vector<std::wstring> seen;
    for (int64_t offset = 0; offset < 30; offset += 10) {
        int64_t total = 0;
        std::vector<std::wstring> page = names(parent, pageOf({{"size", "asc"}}, offset, 10),
                                               &total);
        EXPECT_EQ(25, total);
        // Offsets 0 and 10 give full pages; offset 20 leaves 25 - 20 = 5.
        EXPECT_EQ(offset < 20 ? 10u : 5u, page.size());
        seen.insert(seen.end(), page.begin(), page.end());
    }
    // Sorting brings equal names together, so adjacent_find reaching the end proves there are no
    // repeats. 25 distinct names out of 25 children then means that none was missed.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen.end(), std::adjacent_find(seen.begin(), seen.end()));
    EXPECT_EQ(25u, seen.size());

    std::list<FILE_DIR_INFO> all;
    // Without a page argument the listing isn't cut into pages.
    EXPECT_EQ(0, fs()->listRemote(pathOf(parent), all));
    EXPECT_EQ(25u, all.size());

    std::list<FILE_DIR_INFO> none;
    int64_t total = 0;
    // A negative offset is an error, not a request for the first page.
    PageParam negative = pageOf({}, -1, 10);
    EXPECT_EQ(-1000, fs()->listRemote(pathOf(parent), none, negative, total));
}

// Uses the chain a > b > c. A move is refused when the target is the node itself or lies at any
// depth below it, since it would cut the subtree off from the root and close a ring.
TEST_F(SyncFileSystemTest, RefusesToMoveAFolderIntoItsOwnSubtree) {
    int64_t a = folder(0, L"a");
    int64_t b = folder(a, L"b");
    int64_t c = folder(b, L"c");
    // c is two levels below a, so looking at the target's direct parent (b) wouldn't be enough to
    // refuse this.
    EXPECT_EQ(Mgr::kMoveIntoOwnSubtree, fs()->moveNode(pathOf(a), pathOf(c), 0, 3));
    EXPECT_EQ(Mgr::kMoveIntoOwnSubtree, fs()->moveNode(pathOf(a), pathOf(a), 0, 3));
    EXPECT_EQ(Mgr::kMoveIntoOwnSubtree, fs()->moveNode(pathOf(b), pathOf(c), 0, 3));

    EXPECT_EQ(0, fs()->moveNode(pathOf(c), pathOf(0), 0, 3));
    FILE_DIR_INFO info;
    ASSERT_EQ(0, fs()->getNodeInfo(pathOf(c), info, 3));
    EXPECT_EQ(0, info.parentId);
    // With c out of the way, b may now go below c.
    EXPECT_EQ(0, fs()->moveNode(pathOf(b), pathOf(c), 0, 3));
}

// Each bad name must be refused by both ways of creating a folder and by rename, and must leave
// the tree as it was.
TEST_F(SyncFileSystemTest, RefusesNamesThatAreNotPlainNames) {
    int64_t existing = folder(0, L"keep");
    // The explicit length 5 keeps the null character and the x behind it; built from the bare
    // literal, the string would end at "nul". 256 characters is one more than the longest name
    // accepted further down.
    const std::wstring bad[] = {
        L"a\\b", L"a/b", L"..\\escape", L"", L".", L"..", std::wstring(L"nul\0x", 5),
        std::wstring(256, L'n'),
    };
    for (const std::wstring& name : bad) {
        SCOPED_TRACE(name.size());
        FILE_DIR_INFO info;
        EXPECT_EQ(Mgr::kNameInvalid, fs()->createFolder(pathOf(0), name, info, 3));
        EXPECT_EQ(Mgr::kNameInvalid, fs()->createFolderEx(pathOf(0), name, info, 3, 0, 1));
        EXPECT_EQ(Mgr::kNameInvalid, fs()->renameNode(pathOf(existing), name, 3));
    }
    // After eight names and three refused calls for each, the root still holds the one folder
    // under its old name: a refusal neither creates nor renames anything.
    std::list<FILE_DIR_INFO> nodes;
    ASSERT_EQ(0, fs()->listRemote(pathOf(0), nodes));
    ASSERT_EQ(1u, nodes.size());
    EXPECT_EQ(L"keep", nodes.front().name);

    // Odd but plain names are data, stored as given.
    for (const std::wstring& name : {std::wstring(255, L'n'), std::wstring(L"C:"),
                                     std::wstring(L"'; DROP TABLE nodes; --")}) {
        EXPECT_NE(-1, folder(0, name));
    }
}

// A name is taken if any sibling has it, file or folder, ignoring case. The codes differ by what
// went wrong, and callers tell the cases apart by them, so each is checked by its own value.
TEST_F(SyncFileSystemTest, NameConflictsAnswerTheCodesCallersTest) {
    int64_t docs = folder(0, L"Docs");
    int64_t other = folder(0, L"Other");
    // Allowed next to the root's "Docs" because names need to be unique within one parent only;
    // the conflict appears when this folder is moved to the root.
    int64_t inner = folder(other, L"docs");
    int64_t note = file(0, L"note.txt", 1);
    FILE_DIR_INFO info;

    EXPECT_EQ(Mgr::kNameConflict, fs()->createFolder(pathOf(0), L"DOCS", info, 3));
    EXPECT_EQ(Mgr::kNameConflict, fs()->createFolder(pathOf(0), L"note.txt", info, 3));
    EXPECT_EQ(Mgr::kNameConflict, fs()->renameNode(pathOf(other), L"docs", 3));
    EXPECT_EQ(Mgr::kNameConflict, fs()->moveNode(pathOf(inner), pathOf(0), 0, 3));
    EXPECT_EQ(0, fs()->renameNode(pathOf(docs), L"DOCS", 3));   // its own name, new case

    // Flag 1 reuses a folder of the name (a backup run again), never a file.
    EXPECT_EQ(0, fs()->createFolderEx(pathOf(0), L"docs", info, 3, 1, 1));
    // The record filled in is that of the folder already there. A second folder would have come
    // back with an id of its own.
    EXPECT_EQ(docs, info.id);
    EXPECT_EQ(Mgr::kNameConflict, fs()->createFolderEx(pathOf(0), L"note.txt", info, 3, 0, 1));

    // Three different failures: a parent id that doesn't exist gives kParentMissing, a parent that
    // exists but is a file gives -1000, and a missing node to act on gives kNodeMissing.
    EXPECT_EQ(Mgr::kParentMissing, fs()->createFolderEx(pathOf(987654), L"x", info, 3, 0, 1));
    EXPECT_EQ(-1000, fs()->createFolder(pathOf(note), L"x", info, 3));
    EXPECT_EQ(Mgr::kNodeMissing, fs()->renameNode(pathOf(987654), L"x", 3));
    EXPECT_EQ(Mgr::kNodeMissing, fs()->checkNodeExist(pathOf(987654), 3));
    EXPECT_EQ(0, fs()->checkNodeExist(pathOf(docs), 3));
}

// A free name comes back unchanged. A taken one gets the lowest free number: "New folder" and "New
// folder (1)" exist, so the next is 2. The match ignores case but the proposed spelling is kept,
// and for a file the number goes in front of the extension.
TEST_F(SyncFileSystemTest, GetNewNameNumbersTakenNames) {
    folder(0, L"New folder");
    folder(0, L"New folder (1)");
    file(0, L"report.txt", 1);
    struct {
        const wchar_t* proposed;
        const wchar_t* expected;
    } cases[] = {
        {L"free", L"free"},
        {L"new FOLDER", L"new FOLDER (2)"},
        {L"report.txt", L"report (1).txt"},
    };
    for (const auto& c : cases) {
        // getNewName rewrites its argument, so each case works on a copy of the proposed text.
        std::wstring name = c.proposed;
        PathRecord parent = ctx()->getPathMgr()->makePath();
        parent.parentId = 0;   // the picker names the folder by the parent id
        EXPECT_EQ(0, fs()->getNewName(parent, name));
        EXPECT_EQ(c.expected, name);
    }
    std::wstring bad = L"a/b";
    EXPECT_EQ(Mgr::kNameInvalid, fs()->getNewName(pathOf(0), bad));
}

// The numeric extra type given on creation comes back as a text: 1 as "computer", 2 as "disk". One
// is read from the record createFolderEx fills in, the other through getNodeInfo, so both the
// answer and the stored node are covered.
TEST_F(SyncFileSystemTest, ExtraTypesAreStoredAsTheirTexts) {
    FILE_DIR_INFO computer;
    FILE_DIR_INFO disk;
    ASSERT_EQ(0, fs()->createFolderEx(pathOf(0), L"MYPC", computer, 3, 1, 1));
    ASSERT_EQ(0, fs()->createFolderEx(pathOf(computer.id), L"C", disk, 3, 2, 1));
    FILE_DIR_INFO read;
    ASSERT_EQ(0, fs()->getNodeInfo(pathOf(disk.id), read, 3));
    EXPECT_EQ(L"computer", computer.extraType);
    EXPECT_EQ(L"disk", read.extraType);
    EXPECT_EQ(computer.id, read.parentId);
    // 3 has no text and is refused rather than stored without one.
    EXPECT_EQ(-1000, fs()->createFolderEx(pathOf(0), L"odd", read, 3, 3, 1));
}

// Uploading to a taken name keeps the node and its id and adds a version, ignoring case in the
// name. The sizes 10, 20 and 30 tell the versions apart afterwards.
TEST_F(SyncFileSystemTest, EachUploadOfTheSameNameAddsAVersion) {
    int64_t id = file(0, L"plan.txt", 10, 100);
    EXPECT_EQ(id, file(0, L"PLAN.txt", 20, 200));
    EXPECT_EQ(id, file(0, L"plan.txt", 30, 300));

    std::vector<VersionRecord> versions;
    ASSERT_EQ(0, fs()->listVersions(pathOf(id), versions, 1));
    ASSERT_EQ(3u, versions.size());
    // Versions are listed newest first: index 0 is the current one with 30 bytes, index 2 the
    // first upload with 10.
    EXPECT_EQ(30, versions[0].size);
    EXPECT_EQ(10, versions[2].size);
    FILE_DIR_INFO info;
    ASSERT_EQ(0, fs()->getNodeInfo(pathOf(id), info, 1));
    EXPECT_EQ(3, info.version);
    EXPECT_EQ(30, info.size);

    // Downloads find the content of the file (its newest version) or of one version.
    cloud::NodeTable table(store_);
    cloud::ContentRef current;
    cloud::ContentRef older;
    ASSERT_EQ(0, table.resolveContent(id, current));
    // resolveContent takes a version id as well as a file id. For a version, nodeId in the answer
    // still names the file it belongs to.
    ASSERT_EQ(0, table.resolveContent(versions[2].id, older));
    EXPECT_EQ(30, current.size);
    EXPECT_EQ(10, older.size);
    EXPECT_EQ(id, older.nodeId);
    EXPECT_NE(current.blobId, older.blobId);

    // An older version goes by its id; the current one stays.
    EXPECT_EQ(0, fs()->deleteNode(pathOf(versions[1].id), 1));
    EXPECT_EQ(-1000, fs()->deleteNode(pathOf(versions[0].id), 1));
    // Emptied first, so that the count below holds whether listVersions replaces the vector's
    // content or appends to it.
    versions.clear();
    ASSERT_EQ(0, fs()->listVersions(pathOf(id), versions, 1));
    EXPECT_EQ(2u, versions.size());

    // Deleting by the file's own id takes the file away even though two versions are left.
    EXPECT_EQ(0, fs()->deleteNode(pathOf(id), 1));
    EXPECT_EQ(Mgr::kNodeMissing, fs()->checkNodeExist(pathOf(id), 1));
}

// Two nodes refer to one blob: f.bin inside top/sub and a copy of it outside that tree. The
// content file has to outlive the first deletion and go with the second, when its last reference
// disappears.
TEST_F(SyncFileSystemTest, DeletingATreeRemovesContentNoLongerReferenced) {
    std::shared_ptr<cloud::CloudStore> store = openStore();
    cloud::NodeTable table(store);
    int64_t top = folder(0, L"top");
    int64_t sub = folder(top, L"sub");
    int64_t blob = store->newBlobId();
    // The content file is written by hand, as the row alone gives the fileExists checks nothing to
    // find. Its 7 bytes match the size passed to addFileVersion.
    orvane::testing::writeFile(store->blobPath(blob), "content");
    cloud::NodeRow row;
    ASSERT_EQ(0, table.addFileVersion(account().id, sub, L"f.bin", 7, blob, 1, row));
    cloud::NodeRow copy;
    ASSERT_EQ(0, table.copyTree(row.id, account().id, 0, 2, false, copy));

    EXPECT_EQ(0, fs()->deleteNode(pathOf(top), 3));
    // sub was never named in the deletion; it went along as a child of top.
    EXPECT_EQ(Mgr::kNodeMissing, fs()->checkNodeExist(pathOf(sub), 3));
    EXPECT_TRUE(orvane::testing::fileExists(store->blobPath(blob)));   // the copy holds it
    EXPECT_EQ(0, fs()->deleteNode(pathOf(copy.id), 1));
    EXPECT_FALSE(orvane::testing::fileExists(store->blobPath(blob)));
    // The root itself can't be deleted.
    EXPECT_EQ(-1000, fs()->deleteNode(pathOf(0), 3));
}

// A foreign node gets the same answer as an id that doesn't exist, kNodeMissing or, as a target
// folder, kParentMissing, so a caller can't tell from the code that it is there.
TEST_F(SyncFileSystemTest, AnotherUsersNodesAreNeitherSeenNorChanged) {
    std::shared_ptr<cloud::CloudStore> store = openStore();
    cloud::AccountRecord bob;
    ASSERT_EQ(0, store->createAccount("bob", "Bob", "another long password", bob));
    cloud::NodeRow theirs;
    theirs.ownerId = bob.id;
    theirs.parentId = 0;
    theirs.name = L"private";
    // Written through the table with bob's id as owner, because fs() acts for the signed-in user.
    ASSERT_EQ(0, cloud::NodeTable(store).createFolder(theirs, false));
    int64_t mine = folder(0, L"mine");

    FILE_DIR_INFO info;
    std::list<FILE_DIR_INFO> nodes;
    EXPECT_EQ(Mgr::kNodeMissing, fs()->getNodeInfo(pathOf(theirs.id), info, 3));
    EXPECT_EQ(Mgr::kNodeMissing, fs()->listRemote(pathOf(theirs.id), nodes));
    EXPECT_EQ(Mgr::kNodeMissing, fs()->renameNode(pathOf(theirs.id), L"x", 3));
    EXPECT_EQ(Mgr::kNodeMissing, fs()->deleteNode(pathOf(theirs.id), 3));
    EXPECT_EQ(Mgr::kParentMissing, fs()->createFolder(pathOf(theirs.id), L"x", info, 3));
    EXPECT_EQ(Mgr::kParentMissing, fs()->moveNode(pathOf(mine), pathOf(theirs.id), 0, 3));
    // Root id 0 doesn't say whose root is meant, so the owner in the path decides, and naming
    // another user there is answered with kNoRight.
    PathRecord theirRoot = pathOf(0);
    theirRoot.ownerId = bob.id;
    EXPECT_EQ(Mgr::kNoRight, fs()->listRemote(theirRoot, nodes));
    EXPECT_TRUE(nodes.empty());

    // resolveNode treats the two situations differently: for a node the user may not see it
    // succeeds and reports rights 0, but a question asked in the name of another user fails and
    // leaves the output alone. Setting rights to -1 again before the last call makes that visible.
    int rights = -1;
    EXPECT_EQ(0, fs()->resolveNode(pathOf(mine), account().id, rights));
    EXPECT_EQ(0x7F, rights);
    EXPECT_EQ(0, fs()->resolveNode(pathOf(theirs.id), account().id, rights));
    EXPECT_EQ(0, rights);
    rights = -1;
    EXPECT_EQ(Mgr::kNoRight, fs()->resolveNode(pathOf(mine), bob.id, rights));
    EXPECT_EQ(-1, rights);   // nothing written for another user
}

// The folder and its path are made before the logout, so the calls below fail for want of a user
// and not for want of a node.
TEST_F(SyncFileSystemTest, CallsWithoutASignedInUserFail) {
    int64_t id = folder(0, L"x");
    PathRecord path = pathOf(id);
    ctx()->getUserInfoMgr()->logout();
    FILE_DIR_INFO info;
    std::list<FILE_DIR_INFO> nodes;
    EXPECT_EQ(-1000, fs()->getNodeInfo(path, info, 3));
    EXPECT_EQ(-1000, fs()->listRemote(path, nodes));
    EXPECT_EQ(-1000, fs()->createFolder(pathOf(0), L"y", info, 3));
}

// Characters with a meaning in an SQL pattern or string must match only themselves. As a wildcard,
// "%" or "_" would find all three files instead of one. "B.T" shows that case is still ignored,
// and a_b.txt that the search reaches into subfolders.
TEST_F(SyncFileSystemTest, SearchMatchesKeywordsLiterally) {
    int64_t sub = folder(0, L"sub");
    file(0, L"100%.txt", 1);
    file(sub, L"a_b.txt", 1);
    file(0, L"axb.txt", 1);
    struct {
        const char* keyword;
        std::vector<std::wstring> expected;
    } cases[] = {
        {"%", {L"100%.txt"}},
        {"_", {L"a_b.txt"}},
        {"B.T", {L"a_b.txt", L"axb.txt"}},
        {"\\", {}},
        {"'", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        std::list<FILE_DIR_INFO> nodes;
        std::map<int64_t, std::wstring> paths;
        int64_t total = -1;
        PageParam page = pageOf({{"name", "asc"}});
        ASSERT_EQ(0, fs()->searchNodes(c.keyword, nodes, page, total, &paths));
        std::vector<std::wstring> found;
        for (const FILE_DIR_INFO& node : nodes) {
            found.push_back(node.name);
            // The map gives the folder a hit lies in, with a trailing backslash. Indexing adds an
            // empty string for a missing id, so a hit without a path fails the comparison.
            EXPECT_EQ(node.parentId == sub ? L"\\sub\\" : L"\\", paths[node.id]);
        }
        EXPECT_EQ(c.expected, found);
        EXPECT_EQ(int64_t(c.expected.size()), total);
    }
}

// getPathById names the folders above a node and leaves out the node itself: f.txt gives \a\b\,
// and a, which lies at the root, gives a single backslash. getFolderPath returns the same chain as
// records, outermost folder first.
TEST_F(SyncFileSystemTest, PathQueriesNameTheFoldersAbove) {
    int64_t a = folder(0, L"a");
    int64_t b = folder(a, L"b");
    int64_t f = file(b, L"f.txt", 1);
    std::wstring path;
    ASSERT_EQ(0, fs()->getPathById(f, path));
    EXPECT_EQ(L"\\a\\b\\", path);
    ASSERT_EQ(0, fs()->getPathById(a, path));
    EXPECT_EQ(L"\\", path);
    std::list<FILE_DIR_INFO> folders;
    ASSERT_EQ(0, fs()->getFolderPath(f, folders));
    ASSERT_EQ(2u, folders.size());
    EXPECT_EQ(a, folders.front().id);
    EXPECT_EQ(b, folders.back().id);
    EXPECT_EQ(Mgr::kNodeMissing, fs()->getPathById(424242, path));
}

// Only the last part of each local path is compared with the names in the target folder, ignoring
// case, and one match among several paths is enough. conflict starts out true, so the first call
// has to write false itself.
TEST_F(SyncFileSystemTest, UploadConflictWhenANameIsTaken) {
    int64_t target = folder(0, L"target");
    file(target, L"Report.docx", 1);
    bool conflict = true;
    ASSERT_EQ(0, fs()->hasUploadConflict({L"C:\\local\\new.txt", L"D:\\x\\fresh"}, target,
                                         conflict));
    EXPECT_FALSE(conflict);
    ASSERT_EQ(0, fs()->hasUploadConflict({L"C:\\local\\new.txt", L"C:\\docs\\report.DOCX"},
                                         target, conflict));
    EXPECT_TRUE(conflict);
}

TEST_F(SyncFileSystemTest, ListsALocalFolderThroughTheDriveTable) {
    // C: is the sandbox's home folder.
    std::string folder = std::string(getenv("HOME")) + "/listed";
    std::filesystem::create_directories(folder + "/sub");
    orvane::testing::writeFile(folder + "/a.txt", "12345");
    PathRecord path = ctx()->getPathMgr()->makePath();
    // listLocal expects a path in drive-letter form, so the sandbox path is translated first.
    ASSERT_TRUE(win32::toWindowsPath(folder, path.localPath));
    std::list<FILE_DIR_INFO> nodes;
    ASSERT_EQ(0, fs()->listLocal(path, nodes, 2));
    // A directory is read in no particular order; sorting makes front and back predictable.
    nodes.sort([](const FILE_DIR_INFO& x, const FILE_DIR_INFO& y) { return x.name < y.name; });
    ASSERT_EQ(2u, nodes.size());
    EXPECT_EQ(L"a.txt", nodes.front().name);
    // In a listed node, type 1 is a file and type 0 a folder.
    EXPECT_EQ(1, nodes.front().type);
    EXPECT_EQ(5, nodes.front().size);
    EXPECT_EQ(L"sub", nodes.back().name);
    EXPECT_EQ(0, nodes.back().type);

    path.localPath += L"\\missing";
    EXPECT_NE(0, fs()->listLocal(path, nodes, 2));
}

// Two threads list and create in one folder at once; every creation is seen afterwards.
TEST_F(SyncFileSystemTest, ConcurrentListingAndCreation) {
    int64_t parent = folder(0, L"busy");
    constexpr int kPerThread = 60;
    // The worker threads only count their failures; the test's own thread checks the sum after the
    // joins.
    std::atomic<int> failures{0};
    // The thread number is part of each name (t0-0 to t1-59), so the two creators never collide
    // and any non-zero result is a real failure.
    auto creator = [&](int thread) {
        for (int i = 0; i < kPerThread; ++i) {
            FILE_DIR_INFO info;
            if (fs()->createFolder(pathOf(parent),
                                   L"t" + std::to_wstring(thread) + L"-" + std::to_wstring(i),
                                   info, 3) != 0) {
                ++failures;
            }
        }
    };
    // The folder grows while it is being listed, so no exact numbers can be expected. What must
    // hold in each answer is that the page keeps to its limit of 20 and the total isn't smaller
    // than the page that came with it.
    auto lister = [&] {
        for (int i = 0; i < kPerThread; ++i) {
            std::list<FILE_DIR_INFO> nodes;
            PageParam page = pageOf({{"name", "asc"}}, 0, 20);
            int64_t total = 0;
            if (fs()->listRemote(pathOf(parent), nodes, page, total) != 0 ||
                nodes.size() > 20 || total < int64_t(nodes.size())) {
                ++failures;
            }
        }
    };
    std::thread a(creator, 0);
    std::thread b(creator, 1);
    std::thread c(lister);
    std::thread d(lister);
    // The lambdas refer to locals of this function, so all four threads have to end before it
    // does.
    a.join();
    b.join();
    c.join();
    d.join();
    EXPECT_EQ(0, failures.load());
    std::list<FILE_DIR_INFO> all;
    ASSERT_EQ(0, fs()->listRemote(pathOf(parent), all));
    // 2 * 60 = 120 folders: nothing was lost between the two writers.
    EXPECT_EQ(size_t(2 * kPerThread), all.size());
}

}  // namespace
}  // namespace tomrel::testing
