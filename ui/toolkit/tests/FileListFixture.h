#pragma once
// A window with the program's file list (header with a select-all box) over its tile
// list, the row and tile classes made by a small factory, the shipped install folder and
// English texts; and the mouse and key moves the list tests make.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/duilib/UILib.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/win32/Locale.h"
#include "testing/InstallFolder.h"
#include "ui/toolkit/BackupTreeNode.h"
#include "ui/toolkit/BaseContainerElement.h"
#include "ui/toolkit/CustomList.h"
#include "ui/toolkit/ItemCheckBox.h"
#include "ui/toolkit/SelectallCheckBox.h"
#include "ui/toolkit/ShadeListContainerElement.h"
#include "ui/toolkit/TileLayoutList.h"

namespace Orvane::testing {

class FileListFactory : public DuiLib::IDialogBuilderCallback {
public:
    DuiLib::CControlUI* CreateControl(LPCTSTR className) override {
        const std::wstring name = className;
        if (name == L"CustomList") return new CCustomListUI();
        if (name == L"TileLayoutList") return new CTileLayoutListUI();
        if (name == L"SelectallCheckBox") return new CSelectallCheckBoxUI();
        if (name == L"ItemCheckBox") return new CItemCheckBoxUI();
        return nullptr;
    }
};

// Rows are 30 high below a 20-pixel header (row i spans y 20 + 30i to 50 + 30i); tiles are
// 100 x 50, four to a line, from y 200.
inline const wchar_t* fileListSkin() {
    return LR"(<Window size="400,400">
  <VerticalLayout>
    <CustomList name="list" height="200" encloseselect="true">
      <ListHeader height="20">
        <ListHeaderItem name="col0" width="100"><SelectallCheckBox width="20"/></ListHeaderItem>
        <ListHeaderItem name="col1" width="100"/>
        <ListHeaderItem name="col2"/>
      </ListHeader>
    </CustomList>
    <TileLayoutList name="tiles" height="200" itemsize="100,50" columns="4" encloseselect="true"/>
  </VerticalLayout>
</Window>)";
}

class FileListTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::setUserDefaultUILanguage(2057);
        DuiLib::CPaintManagerUI::SetInstancePath(install_.windowsPath().c_str());
        window_ = driver_.BuildWindow(fileListSkin(), L"FileListWindow", L"", &factory_);
        ASSERT_NE(window_, nullptr);
        driver_.Pump();
        manager_ = window_->GetPaintManager();
        list_ = static_cast<CCustomListUI*>(manager_->FindControl(L"list")->GetInterface(L"CCustomListUI"));
        tiles_ = static_cast<CTileLayoutListUI*>(manager_->FindControl(L"tiles")->GetInterface(L"CTileLayoutListUI"));
        ASSERT_NE(list_, nullptr);
        ASSERT_NE(tiles_, nullptr);
    }
    void TearDown() override {
        DuiLib::keyboard::releaseAll();
        if (window_ && ::IsWindow(window_->GetHWND())) ::DestroyWindow(window_->GetHWND());
        driver_.Pump();
    }

    // A row (or tile) with a name label as its first child; type 1 file, 0 folder.
    template <class Row = BaseContainerElement>
    static Row* makeRow(const std::wstring& name, int type = 1) {
        auto* row = new Row();
        FILE_DIR_INFO node;
        node.name = name;
        node.type = type;
        row->setNode(node);
        row->SetFixedHeight(30);
        auto* label = new DuiLib::CLabelUI();
        label->SetMouseEnabled(false);
        label->SetText(name.c_str());
        row->Add(label);
        return row;
    }
    template <class Row = BaseContainerElement>
    void fill(DuiLib::IContainerUI* into, int count, int type = 1) {
        for (int i = 0; i < count; ++i) into->Add(makeRow<Row>(L"file" + std::to_wstring(i), type));
        manager_->UpdateLayout();
        window_->ClearNotifications();
    }
    BaseContainerElement* rowOf(DuiLib::IContainerUI* from, int index) {
        return static_cast<BaseContainerElement*>(from->GetItemAt(index)->GetInterface(L"BaseContainerElement"));
    }
    static std::vector<int> indices(const DuiLib::CStdValArray& selects) {
        std::vector<int> out;
        for (int i = 0; i < selects.GetSize(); ++i) out.push_back(*static_cast<int*>(selects.GetAt(i)));
        return out;
    }

    void send(UINT msg, POINT pt, WPARAM wParam = 0) {
        ::SendMessageW(window_->GetHWND(), msg, wParam, MAKELPARAM(pt.x, pt.y));
    }
    void press(POINT pt) {
        send(WM_MOUSEMOVE, pt);
        send(WM_LBUTTONDOWN, pt, DuiLib::UIKEY_LBUTTON);
    }
    void moveTo(POINT pt) { send(WM_MOUSEMOVE, pt, DuiLib::UIKEY_LBUTTON); }
    void release(POINT pt) { send(WM_LBUTTONUP, pt); }
    void clickAt(POINT pt) {
        press(pt);
        release(pt);
    }
    void key(int virtualKey, WORD modifiers = 0) { driver_.PressKey(window_->GetHWND(), virtualKey, modifiers); }
    std::wstring types(LPCTSTR sender = nullptr) { return window_->NotificationTypes(sender).str(); }
    static POINT listRow(int index) { return POINT{50, 35 + 30 * index}; }
    static POINT tile(int index) { return POINT{50 + 100 * (index % 4), 225 + 50 * (index / 4)}; }

    orvane::testing::InstallFolder install_;
    FileListFactory factory_;
    DuiLib::CUITestDriver driver_;
    std::unique_ptr<DuiLib::CTestSkinWindow> window_;
    DuiLib::CPaintManagerUI* manager_ = nullptr;
    CCustomListUI* list_ = nullptr;
    CTileLayoutListUI* tiles_ = nullptr;
};

}  // namespace Orvane::testing
