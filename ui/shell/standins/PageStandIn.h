#pragma once
// What the stand-in pages share until their own subsystems build them: each keeps its
// context and the main window's paint manager, and logs what it was asked (module
// "PageStandIn"), so a run of the program shows the calls in its log.
#include <cstdint>
#include <string>

#include "platform/duilib/UIDefine.h"
#include "platform/duilib/UIManager.h"

class UserContext;

namespace Orvane {

class PageStandIn {
public:
    PageStandIn(const char* page, UserContext* ctx, DuiLib::CPaintManagerUI* paintManager)
        : page_(page), ctx_(ctx), paintManager_(paintManager) {}

protected:
    void noteCall(const char* operation, const std::wstring& detail = std::wstring()) const;

    const char* page_;
    UserContext* ctx_;
    DuiLib::CPaintManagerUI* paintManager_;
};

// The two operations every page manager has, noted.
template <class Mgr>
class PageStandInOf : public Mgr, protected PageStandIn {
public:
    PageStandInOf(const char* page, UserContext* ctx, DuiLib::CPaintManagerUI* paintManager)
        : PageStandIn(page, ctx, paintManager) {}

    void init() override { noteCall("init"); }
    void executeFunc(const std::wstring& key, DuiLib::TNotifyUI&) override { noteCall("executeFunc", key); }
};

// The folder operations of the file-space pages (my files, shared with me, team spaces).
template <class Mgr>
class SpacePageStandIn : public PageStandInOf<Mgr> {
public:
    using PageStandInOf<Mgr>::PageStandInOf;

    void refreshDir(int64_t ownerId, int64_t dirId, int) override {
        this->noteCall("refreshDir", std::to_wstring(ownerId) + L"/" + std::to_wstring(dirId));
    }
    void refresh() override { this->noteCall("refresh"); }
    void focusList() override { this->noteCall("focusList"); }
    void refreshCurDir() override { this->noteCall("refreshCurDir"); }
    // No folder is open on a stand-in page.
    bool isCurDir(int64_t, int64_t) override { return false; }
    bool updateThumbnail(const std::string&) override { return false; }
};

// The reload of a matching folder in any view (my files, team spaces).
template <class Mgr>
class AnyViewPageStandIn : public Mgr {
public:
    using Mgr::Mgr;

    void refreshDirAnyView(int64_t ownerId, int64_t dirId, int) override {
        this->noteCall("refreshDirAnyView", std::to_wstring(ownerId) + L"/" + std::to_wstring(dirId));
    }
};

}  // namespace Orvane
