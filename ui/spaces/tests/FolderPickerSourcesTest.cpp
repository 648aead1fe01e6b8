/*
 * Tests the folder picker's data sources, two over my files and two over team spaces, against the
 * cloud of SpacesCloudFixture. The listing tests walk the tree as a picker does: a null parent
 * gives the root, and a returned item goes back in as the parent of the next level. Rules that
 * depend just on type, kind and level are checked on items built by hand. Created and renamed
 * folders are read back from the cloud, so an item's own claim is not enough.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/RegistryValues.h"
#include "foundation/SkinConfMgr.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "ui/spaces/MyFileCommonFileDialogNotify.h"
#include "ui/spaces/SaveToMyFileDialogNotify.h"
#include "ui/spaces/TeamspaceCommonFileDialogNotify.h"
#include "ui/spaces/TransToTeamspaceDialogNotify.h"
#include "ui/spaces/tests/SpacesCloudFixture.h"

namespace Orvane::testing {
namespace {

// The expected texts below, such as "My files" and "New folder", are the ones for this language.
constexpr int kEnglish = 2057;
using Notify = ICommonFileDialogNotify;

class FolderPickerSourcesTest : public SpacesCloudFixture {
protected:
    // The children of an item (the roots for null); result checked.
    CommonFileDialogItemList children(ICommonFileDialogNotify& source, const CommonFileDialogItemPtr& parent,
                                      int expected = 0) {
        // Starts empty, so the result holds just what this call appended. The check does not stop
        // the test, and the list comes back for a refused listing too.
        CommonFileDialogItemList out;
        EXPECT_EQ(expected, source.listChildren(parent, out));
        return out;
    }
    CommonFileDialogItemPtr root(ICommonFileDialogNotify& source) {
        CommonFileDialogItemList roots = children(source, nullptr);
        // Null unless there is exactly one root, so a test's null check on the result also checks
        // the count.
        return roots.size() == 1 ? roots.front() : nullptr;
    }
    // Gives null when no item has the name. Passed on to children(), that null would ask for the
    // roots, so a test should check it first.
    static CommonFileDialogItemPtr named(const CommonFileDialogItemList& items, const std::wstring& name) {
        for (const CommonFileDialogItemPtr& item : items) {
            if (item->name == name) return item;
        }
        return nullptr;
    }
    static std::vector<std::wstring> names(const CommonFileDialogItemList& items) {
        std::vector<std::wstring> out;
        for (const CommonFileDialogItemPtr& item : items) out.push_back(item->name);
        return out;
    }
    static std::shared_ptr<MyFileCommonFileDialogData> data(const CommonFileDialogItemPtr& item) {
        return MyFileCommonFileDialogNotify::itemData(item);
    }
    // An item of the source with data at the given level (as the source makes them).
    static CommonFileDialogItemPtr item(MyFileCommonFileDialogNotify& source, int type, int kind, int level,
                                        int64_t id = 5, UserContext* context = nullptr) {
        auto made = std::make_shared<st_CommonFileDialogItem>();
        made->name = type == 0 ? L"folder" : L"file.txt";
        made->type = type;
        made->kind = kind;
        // Marks a cloud item; the sources refuse to list an item without this flag.
        made->sourceFlag = 1;
        // The record comes from the source itself, so it has the data class which that source
        // works with, and its defaults are then overwritten.
        std::shared_ptr<MyFileCommonFileDialogData> record = source.newItemData();
        record->id = id;
        record->level = level;
        record->userContext = context;
        // The item holds its data as a void pointer. The shared pointer still remembers how to
        // destroy the real record.
        made->data = std::static_pointer_cast<void>(record);
        made->notify = &source;
        return made;
    }
    FILE_DIR_INFO nodeOf(int64_t id) {
        FILE_DIR_INFO node;
        // Reads the stored node by id, so a test compares what the cloud holds with what the item
        // says.
        EXPECT_EQ(0, fs()->getNodeInfo(pathOf(id), node, 3));
        return node;
    }
};

TEST_F(FolderPickerSourcesTest, MyFilesRootIsTheSpaceRootAndExpandsItself) {
    MyFileCommonFileDialogNotify source(ctx(), kEnglish);
    SaveToMyFileDialogNotify saveTo(ctx(), kEnglish);
    // The braced list needs a single pointer type, hence the cast of the second source to the
    // base.
    for (MyFileCommonFileDialogNotify* each : {&source, static_cast<MyFileCommonFileDialogNotify*>(&saveTo)}) {
        CommonFileDialogItemPtr top = root(*each);
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(L"My files", top->name);
        EXPECT_EQ(L"", top->path);
        EXPECT_EQ(0, top->type);
        EXPECT_EQ(1, top->sourceFlag);
        EXPECT_TRUE(top->autoExpand);
        // An item points back to the source that made it, here a different one in each round.
        EXPECT_EQ(each, top->notify);
        ASSERT_NE(data(top), nullptr);
        EXPECT_EQ(0, data(top)->id);
        EXPECT_EQ(ctx(), data(top)->userContext);
        EXPECT_EQ(0, data(top)->level);
    }
}

TEST_F(FolderPickerSourcesTest, AFolderListsItsFirstThousandChildrenFoldersFirstThenByName) {
    const int64_t big = folder(0, L"Big");
    // The 1200 children exceed the limit of 1000, and the files are made before the folders, so
    // creation order cannot pass for the expected order. Numbering from 1000 keeps four digits,
    // which makes text order equal to number order.
    for (int i = 0; i < 700; ++i) file(big, L"f" + std::to_wstring(1000 + i) + L".txt");
    for (int i = 0; i < 500; ++i) folder(big, L"d" + std::to_wstring(1000 + i));
    MyFileCommonFileDialogNotify source(ctx(), kEnglish);
    CommonFileDialogItemPtr bigItem = named(children(source, root(source)), L"Big");
    ASSERT_NE(bigItem, nullptr);
    EXPECT_EQ(L"\\Big", bigItem->path);

    const CommonFileDialogItemList listed = children(source, bigItem);
    ASSERT_EQ(1000u, listed.size());
    const std::vector<std::wstring> shown = names(listed);
    EXPECT_EQ(L"d1000", shown[0]);
    // All 500 folders fill places 0 to 499, which leaves 500 places for files: f1000 to f1499. The
    // other 200 files are cut off.
    EXPECT_EQ(L"d1499", shown[499]);
    EXPECT_EQ(L"f1000.txt", shown[500]);
    EXPECT_EQ(L"f1499.txt", shown[999]);
    const CommonFileDialogItemPtr first = listed.front();
    EXPECT_EQ(L"\\Big\\d1000", first->path);
    EXPECT_EQ(0, first->type);
    EXPECT_EQ(1, listed.back()->type);
    EXPECT_EQ(1, first->sourceFlag);
    EXPECT_EQ(&source, first->notify);
    EXPECT_FALSE(first->autoExpand);
    // A listed folder takes over its parent's context and gets level 1, whatever its depth, since
    // my files has no deeper level.
    EXPECT_EQ(ctx(), data(first)->userContext);
    EXPECT_EQ(1, data(first)->level);
    EXPECT_EQ(L"d1000", nodeOf(data(first)->id).name);
}

TEST_F(FolderPickerSourcesTest, BackupFoldersGetTheirKindsAndWhatCannotBeListedIsRefused) {
    FILE_DIR_INFO computer, disk;
    // The argument after the 3 comes back as the item's kind: 1 for MYPC, 2 for C.
    ASSERT_EQ(0, fs()->createFolderEx(pathOf(0), L"MYPC", computer, 3, 1, 1));
    ASSERT_EQ(0, fs()->createFolderEx(pathOf(computer.id), L"C", disk, 3, 2, 1));
    file(0, L"notes.txt");
    MyFileCommonFileDialogNotify source(ctx(), kEnglish);
    const CommonFileDialogItemList top = children(source, root(source));
    ASSERT_NE(named(top, L"MYPC"), nullptr);
    EXPECT_EQ(1, named(top, L"MYPC")->kind);
    EXPECT_EQ(2, named(children(source, named(top, L"MYPC")), L"C")->kind);
    EXPECT_EQ(0, named(top, L"notes.txt")->kind);

    // A file, an item that is no cloud item, one without data, one whose folder is gone.
    children(source, named(top, L"notes.txt"), MyFileCommonFileDialogNotify::kUnusableItem);
    // Has a valid context and the root's id, so clearing the flag is the one reason left to refuse
    // it.
    CommonFileDialogItemPtr local = item(source, 0, 0, 1, 0, ctx());
    local->sourceFlag = 0;
    children(source, local, MyFileCommonFileDialogNotify::kUnusableItem);
    CommonFileDialogItemPtr bare = item(source, 0, 0, 1);
    // Without data there is neither a node id nor a context to list with.
    bare->data.reset();
    children(source, bare, MyFileCommonFileDialogNotify::kUnusableItem);
    // This item is well formed, but no node has its id. The refusal comes from the cloud and so
    // has a different code from the unusable items above.
    EXPECT_TRUE(children(source, item(source, 0, 0, 1, 987654, ctx()), MyFileCommonFileDialogNotify::kListingRefused)
                    .empty());
}

TEST_F(FolderPickerSourcesTest, ButtonsOfEachSourceFollowTheItem) {
    MyFileCommonFileDialogNotify myFiles(ctx(), kEnglish);
    SaveToMyFileDialogNotify saveTo(ctx(), kEnglish);
    TeamspaceCommonFileDialogNotify teams(ctx(), kEnglish, 0);
    TransToTeamspaceDialogNotify transTo(ctx(), kEnglish, 0);
    // Buttons as bits: create 1, move 2, copy 4, OK 8.
    const struct {
        const char* what;
        int type, kind, level;
        // Expected buttons as a sum of bits: 7 is create, move and copy (1 + 2 + 4), 9 is create
        // and OK (1 + 8).
        int myFiles, saveTo, teams, transTo;
    } cases[] = {
        {"root item", 0, 0, 0, 7, 9, 0, 0},
        {"folder", 0, 0, 1, 7, 9, 7, 9},
        {"team-space folder", 0, 0, 2, 7, 9, 7, 9},
        {"computer folder", 0, 1, 1, 0, 0, 7, 9},
        {"disk folder", 0, 2, 1, 7, 9, 7, 9},
        {"file", 1, 0, 1, 0, 0, 0, 0},
    };
    // Two rows tell the sources apart. On the root item the team sources offer nothing, since
    // level 0 is no place inside a space. On the computer folder the my-files sources offer
    // nothing, while the team sources look at level and type and ignore the kind.
    for (const auto& c : cases) {
        const std::pair<MyFileCommonFileDialogNotify*, int> sources[] = {
            {&myFiles, c.myFiles}, {&saveTo, c.saveTo}, {&teams, c.teams}, {&transTo, c.transTo}};
        for (const auto& [source, expected] : sources) {
            // Built anew for each source, because the data record has to come from the source that
            // is asked.
            const CommonFileDialogItemPtr row = item(*source, c.type, c.kind, c.level);
            int shown = 0;
            for (int button : {Notify::kButtonCreate, Notify::kButtonMove, Notify::kButtonCopy, Notify::kButtonOk}) {
                // Works as a sum because the button constants are separate bits.
                if (source->isButtonVisible(row, button)) shown |= button;
            }
            EXPECT_EQ(expected, shown) << c.what << " in source " << (source - &myFiles);
            EXPECT_FALSE(source->isButtonVisible(nullptr, Notify::kButtonCreate));
        }
    }
    // Without item data only the plain my-files source still answers from the item.
    CommonFileDialogItemPtr bare = item(myFiles, 0, 0, 1);
    // With the data gone, levelOf answers -1 for the team sources, and they refuse before looking
    // at the type.
    bare->data.reset();
    EXPECT_TRUE(myFiles.isButtonVisible(bare, Notify::kButtonCopy));
    EXPECT_FALSE(saveTo.isButtonVisible(bare, Notify::kButtonOk));
    EXPECT_FALSE(teams.isButtonVisible(bare, Notify::kButtonCopy));
    EXPECT_FALSE(transTo.isButtonVisible(bare, Notify::kButtonOk));
}

TEST_F(FolderPickerSourcesTest, SelectingRenamingAndIconsByLevel) {
    MyFileCommonFileDialogNotify myFiles(ctx(), kEnglish);
    TeamspaceCommonFileDialogNotify teams(ctx(), kEnglish, 0);
    // Icons are compared as full paths, so the expected ones are put together from the
    // application's skin folder.
    const std::wstring images = getAppPath() + L"skin\\Image\\";
    SkinConfMgr* skin = SkinConfMgr::getInstance();
    const struct {
        int level;
        bool teamSelect, teamRename;
        std::wstring myFilesIcon, teamIcon;
    } cases[] = {
        {0, false, false, images + L"ic_pop_myfiles.png", images + L"ic_pop_transto_teamspace.png"},
        {1, true, false, skin->getIconByType(0, L"folder", 1), images + L"ic_pop_transto_teamspace.png"},
        {2, true, true, skin->getIconByType(0, L"folder", 1), skin->getIconByType(0, L"folder", 0)},
    };
    // The items have kind 1. My files has to pass that kind on when it asks for an icon, while the
    // team source asks with 0 whatever the kind is. In the team source selecting starts at level 1
    // and renaming at level 2.
    for (const auto& c : cases) {
        EXPECT_TRUE(myFiles.canSelect(item(myFiles, 0, 1, c.level))) << c.level;
        EXPECT_FALSE(myFiles.isRenamable(item(myFiles, 0, 1, c.level))) << c.level;
        EXPECT_EQ(c.teamSelect, teams.canSelect(item(teams, 0, 1, c.level))) << c.level;
        EXPECT_EQ(c.teamRename, teams.isRenamable(item(teams, 0, 1, c.level))) << c.level;
        EXPECT_EQ(c.myFilesIcon, myFiles.getIcon(item(myFiles, 0, 1, c.level))) << c.level;
        EXPECT_EQ(c.teamIcon, teams.getIcon(item(teams, 0, 1, c.level))) << c.level;
        // Confirming is allowed at level 0 as well, where canSelect says no, so it is canSelect
        // that keeps the root from being chosen.
        EXPECT_TRUE(teams.canConfirm(item(teams, 0, 1, c.level)));
    }
    // The file made by item() is called file.txt, and its extension picks the icon.
    EXPECT_NE(std::wstring::npos, myFiles.getIcon(item(myFiles, 1, 0, 1)).find(L"icon_txt"));
    // Level 2 would allow selecting; the refusal below comes from the missing data alone.
    CommonFileDialogItemPtr bare = item(teams, 0, 0, 2);
    bare->data.reset();
    EXPECT_FALSE(teams.canSelect(bare));
    EXPECT_EQ(L"", teams.getIcon(bare));
    EXPECT_EQ(L"", myFiles.getIcon(nullptr));
    // The defaults decide the level of listed folders: 1 in my files, 2 in team spaces. Id -1
    // means that no node is known yet.
    EXPECT_EQ(1, myFiles.newItemData()->level);
    EXPECT_EQ(2, teams.newItemData()->level);
    EXPECT_EQ(-1, teams.newItemData()->id);
}

TEST_F(FolderPickerSourcesTest, NewFoldersGetFreeNamesAndRenameAndDeleteReachTheCloud) {
    MyFileCommonFileDialogNotify source(ctx(), kEnglish);
    const CommonFileDialogItemPtr top = root(source);
    const CommonFileDialogItemPtr first = source.createFolder(top);
    // Same parent and same starting name as the first folder, so the source has to find a free
    // name.
    const CommonFileDialogItemPtr second = source.createFolder(top);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(L"New folder", first->name);
    EXPECT_EQ(L"\\New folder", first->path);
    // The second name is not pinned to a certain form; it just has to differ.
    EXPECT_NE(first->name, second->name);
    EXPECT_EQ(0, first->type);
    EXPECT_EQ(1, first->sourceFlag);
    // The item must carry the name that was really stored, not the one first tried.
    EXPECT_EQ(second->name, nodeOf(data(second)->id).name);
    EXPECT_EQ(0, nodeOf(data(second)->id).parentId);

    EXPECT_EQ(0, source.renameItem(first, L"Reports"));
    // The item is still usable after the rename because it is tied to the node by id, not by name.
    EXPECT_EQ(L"Reports", nodeOf(data(first)->id).name);
    // The cloud's own answer comes back: the name is taken.
    EXPECT_EQ(SyncFileSystemMgr::kNameConflict, source.renameItem(second, L"Reports"));
    EXPECT_EQ(0, source.deleteItem(second));
    // The item keeps its id after the delete, which lets the test ask the cloud for the missing
    // node.
    EXPECT_EQ(SyncFileSystemMgr::kNodeMissing, fs()->checkNodeExist(pathOf(data(second)->id), 3));

    // Refused before the cloud is asked.
    CommonFileDialogItemPtr noData = item(source, 0, 0, 1, 5, ctx());
    noData->data.reset();
    const CommonFileDialogItemPtr noContext = item(source, 0, 0, 1, 5, nullptr);
    // Id -1 is what newItemData starts with, so this is an item whose node was never filled in.
    const CommonFileDialogItemPtr noNode = item(source, 0, 0, 1, -1, ctx());
    // Four ways to be unusable: no item, no data, no context, no node id. Renaming and deleting
    // answer -5 for each of them.
    for (const CommonFileDialogItemPtr& bad : {CommonFileDialogItemPtr(), noData, noContext, noNode}) {
        EXPECT_EQ(-5, source.renameItem(bad, L"x"));
        EXPECT_EQ(-5, source.deleteItem(bad));
        // createFolder is not tried with the id -1 item; the item without a context takes its
        // place in that round.
        EXPECT_EQ(nullptr, source.createFolder(bad == noNode ? noContext : bad));
    }
    // The item itself is fine here, so the -5 is for the empty name.
    EXPECT_EQ(-5, source.renameItem(first, L""));
    // A parent that is gone gets no folder.
    EXPECT_EQ(nullptr, source.createFolder(item(source, 0, 0, 1, 987654, ctx())));
}

TEST_F(FolderPickerSourcesTest, AllTeamSpacesButTheViewedOnesWithTheirOwnContexts) {
    const int64_t bob = otherAccount("bob");
    // The account owns Alpha, while bob owns the other two. Joining as viewer and as editor makes
    // the role the difference between Viewed, which must be left out, and Beta, which must be
    // listed.
    const int64_t mine = teamSpace("Alpha", account().id);
    const int64_t viewed = teamSpace("Viewed", bob);
    const int64_t edited = teamSpace("Beta", bob);
    join(viewed, account().id, "viewer");
    join(edited, account().id, "editor");
    UserContext* alpha = teamContext(mine, L"Alpha");
    PathRecord alphaRoot = alpha->getPathMgr()->makePath();
    // Id 0 stands for the root folder of whichever space the path is used in, here Alpha's.
    alphaRoot.id = 0;
    FILE_DIR_INFO plans;
    ASSERT_EQ(0, alpha->getSyncFileSystemMgr()->createFolder(alphaRoot, L"Plans", plans, 3));

    TransToTeamspaceDialogNotify source(ctx(), kEnglish, TeamspaceCommonFileDialogNotify::kAllTeamSpaces);
    const CommonFileDialogItemPtr top = root(source);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(L"Team spaces", top->name);
    EXPECT_EQ(L"", top->path);
    EXPECT_TRUE(top->autoExpand);
    // In mode 0 the root is a mere list of spaces, so it keeps the default id -1 and, at level 0,
    // cannot be selected.
    EXPECT_EQ(-1, data(top)->id);
    EXPECT_EQ(0, data(top)->level);
    EXPECT_FALSE(source.canSelect(top));

    const CommonFileDialogItemList spaces = children(source, top);
    std::vector<std::wstring> shown = names(spaces);
    // The order of the spaces is not part of the check, so the names are sorted before comparing.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ((std::vector<std::wstring>{L"Alpha", L"Beta"}), shown);
    const CommonFileDialogItemPtr alphaItem = named(spaces, L"Alpha");
    EXPECT_EQ(L"\\Alpha", alphaItem->path);
    EXPECT_EQ(0, data(alphaItem)->id);
    EXPECT_EQ(1, data(alphaItem)->level);
    // Listing hands out the context that already exists for Alpha and does not make a second one.
    EXPECT_EQ(alpha, data(alphaItem)->userContext);
    EXPECT_EQ(UserContextType_TeamSpace, data(named(spaces, L"Beta"))->userContext->getUserType());
    // A team context's id is the id of the space, so this shows that Beta's item leads into Beta.
    EXPECT_EQ(edited, data(named(spaces, L"Beta"))->userContext->getId());
    EXPECT_TRUE(source.canSelect(alphaItem));
    EXPECT_FALSE(source.isRenamable(alphaItem));

    // From level 1 on, the parent's context decides where the listing goes. The path grows from
    // the space's name to \Alpha\Plans, and the child gets level 2, which makes it renamable.
    const CommonFileDialogItemList inside = children(source, alphaItem);
    ASSERT_EQ(1u, inside.size());
    EXPECT_EQ(L"\\Alpha\\Plans", inside.front()->path);
    EXPECT_EQ(2, data(inside.front())->level);
    EXPECT_EQ(plans.id, data(inside.front())->id);
    EXPECT_TRUE(source.isRenamable(inside.front()));
    EXPECT_TRUE(source.isButtonVisible(inside.front(), Notify::kButtonOk));
    // Renamed through the main context, as the owner's space.
    EXPECT_EQ(0, source.renameItem(inside.front(), L"Plans 2027"));
    FILE_DIR_INFO renamed;
    PathRecord plansPath = alpha->getPathMgr()->makePath();
    plansPath.id = plans.id;
    // Read back through Alpha's own context, so the new name is known to have reached the team
    // space.
    ASSERT_EQ(0, alpha->getSyncFileSystemMgr()->getNodeInfo(plansPath, renamed, 3));
    EXPECT_EQ(L"Plans 2027", renamed.name);
}

TEST_F(FolderPickerSourcesTest, TheCurrentTeamSpaceAloneListsItsRootFolderDirectly) {
    const int64_t id = teamSpace("Alpha", account().id);
    UserContext* alpha = teamContext(id, L"Alpha");
    PathRecord alphaRoot = alpha->getPathMgr()->makePath();
    alphaRoot.id = 0;
    FILE_DIR_INFO plans;
    ASSERT_EQ(0, alpha->getSyncFileSystemMgr()->createFolder(alphaRoot, L"Plans", plans, 3));

    // Takes the team space's context and not the main one, since in this mode the root's node is
    // looked up in the context given here.
    TeamspaceCommonFileDialogNotify source(alpha, kEnglish, TeamspaceCommonFileDialogNotify::kCurrentTeamSpace);
    const CommonFileDialogItemPtr top = root(source);
    ASSERT_NE(top, nullptr);
    // The root's name is the common text with the context's name in brackets, so it shows which
    // space is open.
    EXPECT_EQ(L"Team spaces(Alpha)", top->name);
    EXPECT_EQ(0, data(top)->id);
    // Mode 1 becomes level 1. The root can therefore be selected and has buttons, unlike the root
    // of the source over all spaces.
    EXPECT_EQ(1, data(top)->level);
    EXPECT_EQ(alpha, data(top)->userContext);
    EXPECT_TRUE(source.canSelect(top));
    EXPECT_TRUE(source.isButtonVisible(top, Notify::kButtonCopy));
    EXPECT_TRUE(source.isButtonVisible(top, Notify::kButtonMove));
    // OK belongs to the derived save-into source; this one is confirmed with move or copy.
    EXPECT_FALSE(source.isButtonVisible(top, Notify::kButtonOk));

    // Plans appears directly below the root, with no item for the space in between.
    const CommonFileDialogItemList inside = children(source, top);
    ASSERT_EQ(1u, inside.size());
    EXPECT_EQ(L"Plans", inside.front()->name);
    EXPECT_EQ(2, data(inside.front())->level);
    const CommonFileDialogItemPtr made = source.createFolder(inside.front());
    ASSERT_NE(made, nullptr);
    // The new folder takes its parent's context, and at level 2 it can be renamed straight away.
    EXPECT_EQ(alpha, data(made)->userContext);
    EXPECT_EQ(2, data(made)->level);
    PathRecord madePath = alpha->getPathMgr()->makePath();
    madePath.id = data(made)->id;
    FILE_DIR_INFO node;
    ASSERT_EQ(0, alpha->getSyncFileSystemMgr()->getNodeInfo(madePath, node, 3));
    // The folder was found through Alpha's context with Plans as its parent, so it was created
    // inside the team space and not at its root.
    EXPECT_EQ(plans.id, node.parentId);
}

}  // namespace
}  // namespace Orvane::testing
