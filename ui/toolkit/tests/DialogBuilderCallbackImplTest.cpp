/*
 * Checks the factory that turns class names from a skin into controls, and the layout that uses it
 * to build nested content. A table pairs the factory's names with the exact classes expected, and
 * further tests look at the values fresh elements start with and at names the factory must refuse.
 * The last tests pass the factory as callback to a window builder, so that it makes first the
 * layout and then the content described in the layout's attribute.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "platform/duilib/UILib.h"
#include "platform/duilib/UITestDriver.h"
#include "ui/toolkit/BackupTreeNode.h"
#include "ui/toolkit/ChildLayoutEx.h"
#include "ui/toolkit/CustomCombo.h"
#include "ui/toolkit/CustomList.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"
#include "ui/toolkit/GroupButton.h"
#include "ui/toolkit/ItemCheckBox.h"
#include "ui/toolkit/LeftOption.h"
#include "ui/toolkit/MsgFrameElement.h"
#include "ui/toolkit/MyFileElement.h"
#include "ui/toolkit/RenameRichEdit.h"
#include "ui/toolkit/RoundGif.h"
#include "ui/toolkit/ScaleButton.h"
#include "ui/toolkit/ScaleIconButton.h"
#include "ui/toolkit/ScaleImgButton.h"
#include "ui/toolkit/SearchTxt.h"
#include "ui/toolkit/ShareElements.h"
#include "ui/toolkit/SelectallCheckBox.h"
#include "ui/toolkit/TeamSpaceManageElements.h"
#include "ui/toolkit/TeamspaceFileElement.h"
#include "ui/toolkit/TileLayoutList.h"
#include "ui/toolkit/TransferElements.h"
#include "ui/toolkit/UploadFrameTreeNode.h"
#include "ui/toolkit/UserListControl.h"
#include "ui/toolkit/UserPhoto.h"

namespace Orvane::testing {
namespace {

struct Expected {
    const wchar_t* className;
    // A type_info cannot be copied, but the object typeid refers to lives until the program ends,
    // so a reference can be kept in a static table.
    const std::type_info& made;
};

// Every name the factory answers now and the class it makes.
const Expected kTable[] = {
    {L"ChildLayoutEx", typeid(ChildLayoutEx)},
    {L"MyFilesListContainerElement", typeid(MyFilesListContainerElement)},
    {L"MyFilesTileLayoutListContainerElement", typeid(MyFilesTileLayoutListContainerElement)},
    {L"MyShareListContainerElement", typeid(CMyShareElementUI)},
    {L"Share2MeListContainerElement", typeid(Share2MeListContainerElement)},
    {L"Share2MeTileLayoutListContainerElement", typeid(Share2MeTileLayoutListContainerElement)},
    {L"MyShareTileLayoutListContainerElement", typeid(MyShareTileLayoutListContainerElement)},
    {L"TeamSpaceTileLayoutListContainerElement", typeid(TeamSpaceTileLayoutListContainerElement)},
    {L"TransTaskListContainerElement", typeid(TransTaskListContainerElement)},
    {L"TransTaskCompleteListContainerElement", typeid(TransTaskListContainerElement)},
    {L"TileLayoutList", typeid(CTileLayoutListUI)},
    {L"CustomList", typeid(CCustomListUI)},
    {L"SearchTxt", typeid(CSearchTxtUI)},
    {L"UploadFrameTreeNode", typeid(UploadFrameTreeNode)},
    {L"ShareFrameTileLayoutListContainerElement", typeid(ShareFrameTileLayoutListContainerElement)},
    {L"ShareFrameListContainerElement", typeid(ShareFrameListContainerElement)},
    {L"MyFilesRichEditUI", typeid(CRenameRichEditUI)},
    {L"ItemCheckBox", typeid(CItemCheckBoxUI)},
    {L"SelectallCheckBox", typeid(CSelectallCheckBoxUI)},
    {L"MyShareElement", typeid(CMyShareElementUI)},
    {L"FileVersionListContainerElement", typeid(FileVersionListContainerElement)},
    {L"TeamspaceListFileContainerElement", typeid(TeamspaceListFileElement)},
    {L"TeamSpaceFilesTileLayoutListContainerElement", typeid(TeamspaceTileFileElement)},
    {L"TeamSpaceManageListContainerElement", typeid(TeamSpaceManageListContainerElement)},
    {L"TeamSpaceManageTileLayoutListContainerElement", typeid(TeamSpaceManageTileLayoutListContainerElement)},
    {L"TeamSpaceManageListUserContainerElement", typeid(TeamSpaceManageListUserContainerElement)},
    {L"MsgFrameListContainerElement", typeid(MsgFrameListContainerElement)},
    {L"CustomCombo", typeid(CCustomComboUI)},
    {L"ScaleButton", typeid(CScaleButtonUI)},
    {L"LeftOption", typeid(CLeftOptionUI)},
    {L"ScaleImgButton", typeid(CScaleImgButtonUI)},
    {L"UserPhoto", typeid(CUserPhotoUI)},
    {L"ScaleIconButton", typeid(CScaleIconButtonUI)},
    {L"RoundGif", typeid(CRoundGifUI)},
    {L"GroupButton", typeid(CGroupButtonUI)},
    {L"UserListControl", typeid(CUserListControlUI)},
    {L"BackupTreeNode", typeid(BackupTreeNode)},
    {L"TransErrorListContainerElement", typeid(TransErrorListContainerElement)},
    {L"FullBackUpErrorListContainerElement", typeid(FullBackUpErrorListContainerElement)},
};

// The factory hands over a new control and the caller must delete it, so the tests wrap the
// results in unique_ptr.
DuiLib::CControlUI* create(const wchar_t* name) {
    return DialogBuilderCallbackImpl::getInstance()->CreateControl(name);
}

TEST(DialogBuilderCallbackImplTest, EachNameOfTheTableMakesItsOwnClassAFreshControlEachTime) {
    int count = 0;
    DialogBuilderCallbackImpl::rows(count);
    // Comparing the lengths catches a name added to the factory but not to this table, which the
    // loop alone would miss. Names count here, not classes: two names each lead to
    // CMyShareElementUI and to TransTaskListContainerElement.
    EXPECT_EQ(count, static_cast<int>(sizeof(kTable) / sizeof(kTable[0])));
    for (const Expected& row : kTable) {
        std::unique_ptr<DuiLib::CControlUI> first(create(row.className));
        // Both controls are alive at the same time, so different addresses prove two objects; had
        // the first been deleted, its memory could have been used again.
        std::unique_ptr<DuiLib::CControlUI> second(create(row.className));
        // Must stop the test here, since typeid on a dereferenced null pointer throws. The message
        // gives the length of the name as a hint to the row.
        ASSERT_NE(first, nullptr) << std::wstring(row.className).size();
        // Applied to the object, typeid yields its real class, so a base or derived class in its
        // place fails as well.
        EXPECT_TRUE(typeid(*first) == row.made) << typeid(*first).name();
        EXPECT_NE(first.get(), second.get());
    }
}

TEST(DialogBuilderCallbackImplTest, ElementsStartWithTheirRecordsDefaults) {
    std::unique_ptr<DuiLib::CControlUI> task(create(L"TransTaskCompleteListContainerElement"));
    // The downcast is unchecked and relies on the table above, where this name makes a
    // TransTaskListContainerElement.
    const TransTaskRowData& row = static_cast<TransTaskListContainerElement&>(*task).data();
    // Values such as 1 and 4 show that the record has defaults of its own and is not just filled
    // with zeros.
    EXPECT_EQ(row.status, 1);
    EXPECT_EQ(row.reserved2, 4);
    EXPECT_EQ(row.transferredSize, 0);
    std::unique_ptr<DuiLib::CControlUI> backup(create(L"FullBackUpErrorListContainerElement"));
    auto& error = static_cast<FullBackUpErrorListContainerElement&>(*backup);
    EXPECT_EQ(error.data().reserved1[3], -1);
    EXPECT_EQ(error.extra()[0], -1);
    // The entries of this array differ, -1 at index 0 and 0 at index 2, so one common fill value
    // would not do.
    EXPECT_EQ(error.extra()[2], 0);
    std::unique_ptr<DuiLib::CControlUI> version(create(L"FileVersionListContainerElement"));
    const FileVersionRowData& file = static_cast<FileVersionListContainerElement&>(*version).data();
    EXPECT_EQ(file.reserved1, -1);
    EXPECT_EQ(file.reserved3, 1);
    EXPECT_EQ(file.reserved6, 2);
    std::unique_ptr<DuiLib::CControlUI> share(create(L"MyShareElement"));
    EXPECT_EQ(static_cast<CMyShareElementUI&>(*share).pointer(), nullptr);
    // Every element answers the kit's type queries through its base.
    for (const wchar_t* name : {L"MyShareElement", L"TransErrorListContainerElement", L"TeamSpaceManageListUserContainerElement"}) {
        std::unique_ptr<DuiLib::CControlUI> element(create(name));
        // DuiLib's list recognises its rows by this query, so an element that answered null would
        // not be treated as one.
        EXPECT_NE(element->GetInterface(L"ListItem"), nullptr);
    }
}

TEST(DialogBuilderCallbackImplTest, OtherNamesAreLeftToTheKit) {
    // Names must match exactly: other case, a trailing space, a mere beginning and the empty
    // string all give null. So do the kit's own class names, which the kit makes itself.
    for (const wchar_t* name : {L"customlist", L"CustomList ", L"Custom", L"", L"Button", L"VerticalLayout"}) {
        EXPECT_EQ(create(name), nullptr);
    }
    // A null name is answered like an unknown one instead of being read.
    EXPECT_EQ(create(nullptr), nullptr);
}

TEST(DialogBuilderCallbackImplTest, IsOneInstanceForTheProcess) {
    EXPECT_NE(DialogBuilderCallbackImpl::getInstance(), nullptr);
    // Builders are given this pointer as their callback, so repeated calls must return the same
    // object.
    EXPECT_EQ(DialogBuilderCallbackImpl::getInstance(), DialogBuilderCallbackImpl::getInstance());
}

class ChildLayoutExTest : public ::testing::Test {
protected:
    // The text goes into the attribute as it stands, so a caller passing markup must escape its
    // angle brackets and quotes first. The result is null if the window cannot be built, which the
    // tests check before using it.
    std::unique_ptr<DuiLib::CTestSkinWindow> build(const std::wstring& xmlfile) {
        const std::wstring skin = L"<Window size=\"200,100\"><VerticalLayout><ChildLayoutEx name=\"child\" xmlfile=\"" +
                                  xmlfile + L"\"/></VerticalLayout></Window>";
        // ChildLayoutEx is not a class of the kit, so without the factory as callback even the
        // outer skin could not create it.
        return driver_.BuildWindow(skin.c_str(), L"ChildLayoutExWindow", L"", DialogBuilderCallbackImpl::getInstance());
    }
    ChildLayoutEx* child(DuiLib::CTestSkinWindow& window) {
        // The cast is unchecked; it holds because the skin gives the name "child" to the
        // ChildLayoutEx alone. A null from the search stays null.
        return static_cast<ChildLayoutEx*>(DuiLib::CUITestDriver::Find(window.GetHWND(), L"child"));
    }
    // The windows are locals of the test bodies and so are destroyed before this member of the
    // fixture.
    DuiLib::CUITestDriver driver_;
};

TEST_F(ChildLayoutExTest, BuildsItsContentThroughTheFactory) {
    // Here the attribute carries markup instead of a file name. The skin's parser undoes the
    // escaping once, so the layout receives a plain CustomList tag with the name in ordinary
    // quotes.
    auto window = build(L"&lt;CustomList name=&quot;inner&quot;/&gt;");
    ASSERT_NE(window, nullptr);
    ChildLayoutEx* layout = child(*window);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->childXml(), L"<CustomList name=\"inner\"/>");
    ASSERT_EQ(layout->GetCount(), 1);
    // CustomList is a name only the factory knows, so this control shows that the nested build
    // used the factory too.
    EXPECT_NE(dynamic_cast<CCustomListUI*>(layout->GetItemAt(0)), nullptr);
}

TEST_F(ChildLayoutExTest, ContentThatFailsToBuildLeavesItEmpty) {
    // No such file exists for the layout to load. The failure stays inside it: the window and the
    // layout are still created, just without content.
    auto window = build(L"missing-child.xml");
    ASSERT_NE(window, nullptr);
    ChildLayoutEx* layout = child(*window);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->GetCount(), 0);
}

}  // namespace
}  // namespace Orvane::testing
