/*
 * Builds file rows and tiles from their skins, hands each a FILE_DIR_INFO and reads the named
 * child controls to see what was filled in. The order is fixed: build the element, give it its
 * node and the shared context with setNode, then call the fill method for its kind, and only after
 * that show or hide the operations. Thumbnails come through the fixture's path table, which the
 * tests change to imitate pictures that arrive before or after the fill.
 */
#include "foundation/StrUtil.h"
#include "platform/duilib/UIButton.h"
#include "ui/toolkit/tests/ItemElementFixture.h"

namespace Orvane::testing {
namespace {

class FileElementTest : public ItemElementTest {};

TEST_F(FileElementTest, VersionShowsFromTwoWithAVUpToNine) {
    const struct {
        int version;
        const wchar_t* text;
    } cases[] = {{0, L""}, {1, L""}, {2, L"V2"}, {9, L"V9"}, {10, L"10"}, {123, L"123"}};
    // Versions 0 and 1 leave the mark empty and hidden, 2 to 9 get a V in front, and from 10 on
    // the number stands alone, so 10 gives "10" and not "V10".
    for (const auto& c : cases) {
        // A new row for each case keeps the text of the previous version from being mistaken for
        // the result of this one.
        auto* row = build<CMyFileElementUI>(L"myFileListItem.xml");
        ASSERT_NE(row, nullptr);
        FILE_DIR_INFO node = file(L"a.txt");
        node.version = c.version;
        row->setNode(node, &context_);
        row->fillListItem();
        DuiLib::CControlUI* version = find(row, L"myFile_version");
        EXPECT_EQ(std::wstring(version->GetText().GetData()), c.text) << c.version;
        EXPECT_EQ(version->IsVisible(), c.version > 1) << c.version;
    }
}

TEST_F(FileElementTest, RowFillsNameSizeTimeAndIconKeyForFilesAndFolders) {
    const struct {
        FILE_DIR_INFO node;
        const wchar_t* iconKey;
        const wchar_t* size;
        const wchar_t* sizeData;
    } cases[] = {
        {file(L"Report.DOCX"), L"docx", nullptr, L"2048"},
        {file(L"archive.qqq"), L"unknown", nullptr, L"2048"},
        {file(L"photos.docx", 0), L"folder", L"-", L""},
    };
    for (const auto& c : cases) {
        FILE_DIR_INFO node = c.node;
        // The folder gets a size as well, which shows that its "-" and its empty user data come
        // from its kind and not from a size of zero.
        node.size = 2048;
        node.mtime = 133000000000000000;
        auto* row = build<CMyFileElementUI>(L"myFileListItem.xml");
        ASSERT_NE(row, nullptr);
        row->setNode(node, &context_);
        row->fillListItem();
        EXPECT_EQ(row->iconKey(), c.iconKey) << node.name;
        DuiLib::CControlUI* name = find(row, L"myFile_listName");
        EXPECT_EQ(std::wstring(name->GetToolTip().GetData()), node.name);
        // The container around the name carries the same tip, so it also appears when the mouse is
        // beside the text.
        EXPECT_EQ(std::wstring(name->GetParent()->GetToolTip().GetData()), node.name);
        DuiLib::CControlUI* size = find(row, L"myFile_size");
        // A null in the table stands for the ordinary formatted size; only the folder has a fixed
        // text.
        const std::wstring sizeText = c.size != nullptr ? c.size : formatFileSize(node.size);
        EXPECT_EQ(std::wstring(size->GetText().GetData()), sizeText) << node.name;
        // The user data keeps the plain byte count next to the formatted text, so the exact value
        // can be read back from the control.
        EXPECT_EQ(std::wstring(size->GetUserData().GetData()), c.sizeData) << node.name;
        DuiLib::CControlUI* time = find(row, L"myFile_ctime");
        // The shown time is only required to be present; the exact check is made on the
        // unformatted number in the user data.
        EXPECT_FALSE(time->GetText().IsEmpty());
        EXPECT_EQ(std::wstring(time->GetUserData().GetData()), L"133000000000000000");
        auto* icon = static_cast<DuiLib::CButtonUI*>(find(row, L"myFile_icon"));
        // The tag holds the row's address, which leads from an event on the icon back to its row.
        // It is valid only as long as the row exists.
        EXPECT_EQ(icon->GetTag(), reinterpret_cast<UINT_PTR>(row));
    }
}

TEST_F(FileElementTest, MarksAndOperationWidthFollowTheFlagsAndTheRoot) {
    const struct {
        int64_t parentId;
        int32_t flags;
        const wchar_t* kind;
        bool sync, share, shareButton, link, linkButton;
        int width;
    } cases[] = {
        {7, 0, L"", false, false, true, false, true, 42},
        {7, 0xE, L"", false, true, false, true, false, 42},
        {0, 0x8, L"", true, false, true, false, true, 63},
        {0, 0x8, L"computer", false, false, true, false, true, 63},
        {0, 0x4, L"disk", false, true, false, false, true, 63},
    };
    // Flag 8 shows the sync mark only at the root (parent 0) and not for a computer, flag 4 shows
    // the share mark, and the 2 left in 0xE = 8 + 4 + 2 the link mark. For share and link, either
    // the mark or its button is visible, never both. The width depends on the root alone: 42 below
    // it, 63 at it.
    for (const auto& c : cases) {
        FILE_DIR_INFO node = file(L"folder", 0);
        node.parentId = c.parentId;
        node.flags = c.flags;
        node.extraType = c.kind;
        auto* row = build<CMyFileElementUI>(L"myFileListItem.xml");
        ASSERT_NE(row, nullptr);
        row->setNode(node, &context_);
        row->fillListItem();
        // Names the failing case as parent and flags in decimal, so 0xE under parent 7 reads
        // "7/14".
        const std::string at = std::to_string(c.parentId) + "/" + std::to_string(c.flags);
        EXPECT_EQ(find(row, L"myFile_isSync")->IsVisible(), c.sync) << at;
        EXPECT_EQ(find(row, L"myFile_isShare")->IsVisible(), c.share) << at;
        EXPECT_EQ(find(row, L"myFile_isShare_control")->IsVisible(), c.shareButton) << at;
        EXPECT_EQ(find(row, L"myFile_isShareLink")->IsVisible(), c.link) << at;
        EXPECT_EQ(find(row, L"myFile_isShareLink_control")->IsVisible(), c.linkButton) << at;
        EXPECT_EQ(find(row, L"myFile_listOperation")->GetFixedWidth(), c.width) << at;
    }
}

TEST_F(FileElementTest, HoverShowsTheMarksAsButtonsAndASharedDiskKeepsItsHoverLook) {
    FILE_DIR_INFO node = file(L"D", 0);
    node.parentId = 0;
    node.flags = FILE_DIR_INFO::kFlagShared;
    node.extraType = L"disk";
    auto* row = build<CMyFileElementUI>(L"myFileListItem.xml");
    ASSERT_NE(row, nullptr);
    row->setNode(node, &context_);
    row->fillListItem();
    row->showOperations();
    // With the operations shown, the mark itself becomes enabled and acts as the button, so the
    // separate share button stays hidden.
    EXPECT_TRUE(find(row, L"myFile_isShare")->IsVisible());
    EXPECT_TRUE(find(row, L"myFile_isShare")->IsEnabled());
    EXPECT_FALSE(find(row, L"myFile_isShare_control")->IsVisible());
    EXPECT_FALSE(find(row, L"myFile_isSync_control")->IsVisible());  // a disk is never synced
    row->hideOperations();
    // A shared disk keeps its mark enabled after the mouse has left, whereas the folder below gets
    // its mark disabled again.
    EXPECT_TRUE(find(row, L"myFile_isShare")->IsEnabled());
    EXPECT_FALSE(find(row, L"myFile_isShareLink")->IsVisible());

    FILE_DIR_INFO plain = file(L"Projects", 0);
    plain.parentId = 0;
    plain.flags = FILE_DIR_INFO::kFlagSynced;
    auto* root = build<CMyFileElementUI>(L"myFileListItem.xml");
    root->setNode(plain, &context_);
    root->fillListItem();
    root->showOperations();
    auto* sync = static_cast<DuiLib::CButtonUI*>(find(root, L"myFile_isSync_control"));
    EXPECT_TRUE(sync->IsVisible());
    // The folder is already synced, so its button offers the opposite action and carries the
    // matching image.
    EXPECT_NE(std::wstring(sync->GetNormalImage()).find(L"cancelsync"), std::wstring::npos);
    root->hideOperations();
    EXPECT_TRUE(find(root, L"myFile_isSync")->IsVisible());
    EXPECT_FALSE(find(root, L"myFile_isSync")->IsEnabled());
}

TEST_F(FileElementTest, AThumbnailArrivingLaterIsTakenOnlyByItsWaitingElement) {
    auto* row = build<CMyFileElementUI>(L"myFileListItem.xml");
    ASSERT_NE(row, nullptr);
    row->setNode(file(L"holiday.jpg"), &context_);
    row->fillListItem();
    EXPECT_TRUE(row->isWaitingThumbnail());
    // The key fits, but no path is stored for it yet, so there is nothing to take.
    EXPECT_FALSE(row->setListThumbnail("5_42_0"));  // still none
    // A fill leaves the row waiting, as seen above. It must come before the path is stored, or the
    // row would take the picture at once and not wait.
    row->fillListItem();
    thumbnails_.paths["5_42_0"] = L"C:\\thumbs\\5_42_0.png";
    // One part of the key differs each time: first the middle number, then the last one, which is
    // 0 for the list picture and 1 for the tile picture.
    EXPECT_FALSE(row->setListThumbnail("5_43_0"));
    EXPECT_FALSE(row->setListThumbnail("5_42_1"));
    EXPECT_TRUE(row->setListThumbnail("5_42_0"));
    EXPECT_FALSE(row->isWaitingThumbnail());
    // The row has its picture and no longer waits, so the same key is now refused.
    EXPECT_FALSE(row->setListThumbnail("5_42_0"));

    auto* tile = build<CMyFileElementUI>(L"myFileTileLayoutListItem.xml");
    ASSERT_NE(tile, nullptr);
    // Stored before the tile is filled, so the fill finds the picture right away and no waiting
    // begins.
    thumbnails_.paths["5_42_1"] = L"C:\\thumbs\\5_42_1.png";
    FILE_DIR_INFO node = file(L"holiday.jpg");
    // A carriage return in the name must turn into a space in the tip.
    node.name = L"two\rlines.jpg";
    tile->setNode(node, &context_);
    tile->fillTileItem();
    EXPECT_FALSE(tile->isWaitingThumbnail());
    EXPECT_EQ(std::wstring(find(tile, L"myFile_nameIcon")->GetBkImage()), L"C:\\thumbs\\5_42_1.png");
    EXPECT_EQ(std::wstring(tile->GetToolTip().GetData()), L"two lines.jpg");
}

TEST_F(FileElementTest, SearchRowsShowTheFolderPathAndTeamSpaceRowsOnlyTheLinkMark) {
    auto* found = build<CMyFileElementUI>(L"myFileSearchListItem.xml");
    ASSERT_NE(found, nullptr);
    found->setNode(file(L"a.txt"), &context_);
    // The path is passed in separately from the node and appears both as text and as tip.
    found->fillSearchItem(L"\\Projects\\2026");
    DuiLib::CControlUI* path = find(found, L"myFile_path");
    EXPECT_EQ(std::wstring(path->GetText().GetData()), L"\\Projects\\2026");
    EXPECT_EQ(std::wstring(path->GetToolTip().GetData()), L"\\Projects\\2026");
    EXPECT_EQ(path->GetTag(), reinterpret_cast<UINT_PTR>(found));

    // Runs once without flags and once with the link flag, so the mark is seen both hidden and
    // shown, while version and name must stay the same.
    for (int32_t flags : {0, int32_t(FILE_DIR_INFO::kFlagShareLink)}) {
        auto* row = build<CTeamspaceFileElementUI>(L"myTeamSpaceFileItem.xml");
        ASSERT_NE(row, nullptr);
        FILE_DIR_INFO node = file(L"plan.xlsx");
        node.flags = flags;
        node.version = 3;
        // Team space rows take the same node and context as the other rows, but their skin names
        // its controls differently.
        row->setNode(node, &context_);
        row->fillListItem();
        EXPECT_EQ(find(row, L"teamSpace_List_isShareLink")->IsVisible(), flags != 0);
        EXPECT_EQ(std::wstring(find(row, L"teamSpace_List_version")->GetText().GetData()), L"V3");
        EXPECT_EQ(std::wstring(find(row, L"teamSpace_List_listName")->GetText().GetData()), L"plan.xlsx");
        auto* icon = static_cast<DuiLib::CButtonUI*>(find(row, L"teamSpace_List_icon"));
        EXPECT_NE(std::wstring(icon->GetNormalImage()), L"");
    }
}

}  // namespace
}  // namespace Orvane::testing
