#pragma once
// The embedded cloud with alice signed in, bob and carol as other accounts (ShareFixture),
// the shipped install folder with English texts and skins, and a parent window for the
// sharing dialogs.
#include <functional>
#include <memory>
#include <string>

#include "platform/duilib/UITestDriver.h"
#include "platform/tomrel/cloud/Directory.h"
#include "platform/tomrel/cloud/GroupTable.h"
#include "platform/tomrel/tests/ShareFixture.h"
#include "ui/toolkit/NoticeFrame.h"
#include "ui/toolkit/tests/PlainWindows.h"
#include "ui/toolkit/tests/ToolkitFixture.h"

namespace Orvane::testing {

class SharingFixture : public tomrel::testing::ShareFixture {
protected:
    void SetUp() override {
        ShareFixture::SetUp();
        if (HasFatalFailure()) return;
        install_ = std::make_unique<ToolkitInstall>();
        parent_ = openPlainWindow(L"SharingParent", 0, 0, 1000, 800);
        ASSERT_EQ(0, tomrel::cloud::setAccountContact(*store_, "bob", "bob@example.com", "Org,Sales,East"));
        ASSERT_EQ(0, tomrel::cloud::setAccountContact(*store_, "carol", "carol@example.com", "Org,Sales"));
    }
    void TearDown() override {
        if (::IsWindow(parent_)) ::DestroyWindow(parent_);
        driver_.Pump();
        install_.reset();
        ShareFixture::TearDown();
    }

    UIFileNode nodeOf(int64_t id, const std::wstring& name, int type) {
        UIFileNode node;
        node.fileData.id = id;
        node.fileData.name = name;
        node.fileData.type = type;
        node.userContext = ctx();
        return node;
    }
    UIFileNode folderNode() { return nodeOf(folderId_, L"Projects", 0); }
    UIFileNode fileNode() { return nodeOf(fileId_, L"notes.txt", 1); }

    // A private group of alice's with the given members.
    int64_t group(const std::string& name, const std::vector<int64_t>& members) {
        tomrel::cloud::GroupRow row;
        EXPECT_EQ(0, tomrel::cloud::GroupTable(store_).create(name, name + " team", "private", account().id, row));
        for (int64_t member : members) {
            bool added = false;
            EXPECT_EQ(0, tomrel::cloud::GroupTable(store_).setMember(row.id, member, "member", added));
        }
        return row.id;
    }
    // Answers the next modal box with OK (or Cancel).
    void answerNotice(bool ok = true) {
        driver_.AnswerNextModal(NoticeFrame::kClassName,
                                DuiLib::CUITestDriver::ClickControl(ok ? L"btn_ok" : L"btn_cancel"));
    }
    // Runs action inside the next modal window of the class, then closes it if still open.
    void whileShown(const wchar_t* className, std::function<void(HWND)> action, UINT closeCode = 1) {
        driver_.AnswerNextModal(className, [action, closeCode](DuiLib::CWindowWnd& window) {
            action(window.GetHWND());
            if (::IsWindow(window.GetHWND())) window.Close(closeCode);
        });
    }
    static DuiLib::CControlUI* find(HWND hwnd, const wchar_t* name) { return DuiLib::CUITestDriver::Find(hwnd, name); }
    static bool shown(HWND hwnd, const wchar_t* name) {
        DuiLib::CControlUI* control = find(hwnd, name);
        return control != nullptr && control->IsVisible();
    }
    static std::wstring text(HWND hwnd, const wchar_t* name) { return find(hwnd, name)->GetText().GetData(); }

    std::unique_ptr<ToolkitInstall> install_;
    DuiLib::CUITestDriver driver_;
    HWND parent_ = nullptr;
};

}  // namespace Orvane::testing
