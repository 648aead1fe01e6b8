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
#include "ui/toolkit/RoundGif.h"
#include "ui/toolkit/ScaleButton.h"
#include "ui/toolkit/ScaleIconButton.h"
#include "ui/toolkit/ScaleImgButton.h"
#include "ui/toolkit/SearchTxt.h"
#include "ui/toolkit/SelectallCheckBox.h"
#include "ui/toolkit/TileLayoutList.h"
#include "ui/toolkit/UploadFrameTreeNode.h"
#include "ui/toolkit/UserListControl.h"
#include "ui/toolkit/UserPhoto.h"

namespace Orvane::testing {
namespace {

struct Expected {
    const wchar_t* className;
    const std::type_info& made;
};

// Every name the factory answers now and the class it makes.
const Expected kTable[] = {
    {L"ChildLayoutEx", typeid(ChildLayoutEx)},
    {L"TileLayoutList", typeid(CTileLayoutListUI)},
    {L"CustomList", typeid(CCustomListUI)},
    {L"SearchTxt", typeid(CSearchTxtUI)},
    {L"UploadFrameTreeNode", typeid(UploadFrameTreeNode)},
    {L"ItemCheckBox", typeid(CItemCheckBoxUI)},
    {L"SelectallCheckBox", typeid(CSelectallCheckBoxUI)},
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
};

DuiLib::CControlUI* create(const wchar_t* name) {
    return DialogBuilderCallbackImpl::getInstance()->CreateControl(name);
}

TEST(DialogBuilderCallbackImplTest, EachNameOfTheTableMakesItsOwnClassAFreshControlEachTime) {
    int count = 0;
    DialogBuilderCallbackImpl::rows(count);
    EXPECT_EQ(count, static_cast<int>(sizeof(kTable) / sizeof(kTable[0])));
    for (const Expected& row : kTable) {
        std::unique_ptr<DuiLib::CControlUI> first(create(row.className));
        std::unique_ptr<DuiLib::CControlUI> second(create(row.className));
        ASSERT_NE(first, nullptr) << std::wstring(row.className).size();
        EXPECT_TRUE(typeid(*first) == row.made) << typeid(*first).name();
        EXPECT_NE(first.get(), second.get());
    }
}

TEST(DialogBuilderCallbackImplTest, OtherNamesAreLeftToTheKit) {
    for (const wchar_t* name : {L"customlist", L"CustomList ", L"Custom", L"", L"Button", L"VerticalLayout"}) {
        EXPECT_EQ(create(name), nullptr);
    }
    EXPECT_EQ(create(nullptr), nullptr);
}

TEST(DialogBuilderCallbackImplTest, IsOneInstanceForTheProcess) {
    EXPECT_NE(DialogBuilderCallbackImpl::getInstance(), nullptr);
    EXPECT_EQ(DialogBuilderCallbackImpl::getInstance(), DialogBuilderCallbackImpl::getInstance());
}

class ChildLayoutExTest : public ::testing::Test {
protected:
    std::unique_ptr<DuiLib::CTestSkinWindow> build(const std::wstring& xmlfile) {
        const std::wstring skin = L"<Window size=\"200,100\"><VerticalLayout><ChildLayoutEx name=\"child\" xmlfile=\"" +
                                  xmlfile + L"\"/></VerticalLayout></Window>";
        return driver_.BuildWindow(skin.c_str(), L"ChildLayoutExWindow", L"", DialogBuilderCallbackImpl::getInstance());
    }
    ChildLayoutEx* child(DuiLib::CTestSkinWindow& window) {
        return static_cast<ChildLayoutEx*>(DuiLib::CUITestDriver::Find(window.GetHWND(), L"child"));
    }
    DuiLib::CUITestDriver driver_;
};

TEST_F(ChildLayoutExTest, BuildsItsContentThroughTheFactory) {
    auto window = build(L"&lt;CustomList name=&quot;inner&quot;/&gt;");
    ASSERT_NE(window, nullptr);
    ChildLayoutEx* layout = child(*window);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->childXml(), L"<CustomList name=\"inner\"/>");
    ASSERT_EQ(layout->GetCount(), 1);
    EXPECT_NE(dynamic_cast<CCustomListUI*>(layout->GetItemAt(0)), nullptr);
}

TEST_F(ChildLayoutExTest, ContentThatFailsToBuildLeavesItEmpty) {
    auto window = build(L"missing-child.xml");
    ASSERT_NE(window, nullptr);
    ChildLayoutEx* layout = child(*window);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->GetCount(), 0);
}

}  // namespace
}  // namespace Orvane::testing
