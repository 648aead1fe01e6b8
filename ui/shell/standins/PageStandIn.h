#pragma once
// What the stand-in pages share until their own subsystems build them: each keeps its
// context and the main window's paint manager, and logs what it was asked (module
// "PageStandIn"), so a run of the program shows the calls in its log.
#include <string>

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

}  // namespace Orvane
