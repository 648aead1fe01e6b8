#pragma once
// A window over the English skin folder into which the file and message item templates
// are built with the program's control factory; a signed-in user (id 5) and a
// thumbnail manager whose answers the test sets.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/duilib/UILib.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/tomrel/tests/FixedUserInfoMgr.h"
#include "platform/tomrel/tests/NullUserContext.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"
#include "ui/toolkit/MsgFrameElement.h"
#include "ui/toolkit/MyFileElement.h"
#include "ui/toolkit/TeamspaceFileElement.h"
#include "ui/toolkit/tests/ToolkitFixture.h"

namespace Orvane::testing {



class SignedInContext : public tomrel::testing::NullUserContext {
public:
    UserInfoMgr* getUserInfoMgr() override { return &user; }
    tomrel::testing::FixedUserInfoMgr user;
};

// Thumbnails by "<user>_<node>_<size>"; every question is counted.
class ScriptedThumbnails : public ThumbMgr {
public:
    std::wstring getThumbPath(int64_t userId, int64_t nodeId, int size) override {
        ++asked;
        const auto found = paths.find(std::to_string(userId) + "_" + std::to_string(nodeId) + "_" + std::to_string(size));
        return found == paths.end() ? L"" : found->second;
    }
    std::string requestThumb(const std::string&) override { return ""; }
    void waitIdle() override {}

    std::map<std::string, std::wstring> paths;
    int asked = 0;
};

class ItemElementTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = driver_.BuildWindow(LR"(<Window size="700,200"><VerticalLayout name="host"/></Window>)",
                                      L"ItemElementWindow", L"skin\\en\\", &factory_);
        ASSERT_NE(window_, nullptr);
        host_ = static_cast<DuiLib::CContainerUI*>(DuiLib::CUITestDriver::Find(window_->GetHWND(), L"host"));
        CMyFileElementUI::useThumbnails(&thumbnails_);
    }
    void TearDown() override {
        CMyFileElementUI::useThumbnails(nullptr);
        if (window_ && ::IsWindow(window_->GetHWND())) ::DestroyWindow(window_->GetHWND());
        driver_.Pump();
    }
    // Builds an item template into the window; null when it does not build as that class.
    template <class Element>
    Element* build(LPCTSTR xml) {
        DuiLib::CDialogBuilder builder;
        DuiLib::CControlUI* built = builder.Create(xml, nullptr, &factory_, window_->GetPaintManager(), host_);
        return built == nullptr ? nullptr : dynamic_cast<Element*>(built);
    }
    DuiLib::CControlUI* find(DuiLib::CContainerUI* in, LPCTSTR name) { return in->FindSubControl(name); }
    static FILE_DIR_INFO file(const std::wstring& name, int type = 1) {
        FILE_DIR_INFO node;
        node.id = 42;
        node.parentId = 7;
        node.name = name;
        node.type = type;
        return node;
    }

    ToolkitInstall install_;
    DuiLib::IDialogBuilderCallback& factory_ = *DialogBuilderCallbackImpl::getInstance();
    DuiLib::CUITestDriver driver_;
    std::unique_ptr<DuiLib::CTestSkinWindow> window_;
    DuiLib::CContainerUI* host_ = nullptr;
    SignedInContext context_;
    ScriptedThumbnails thumbnails_;
};

}  // namespace Orvane::testing
