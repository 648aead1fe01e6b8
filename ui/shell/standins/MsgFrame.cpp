#include "ui/shell/standins/MsgFrame.h"

#include "ui/shell/standins/PageInstance.h"
#include "ui/shell/standins/PageStandIn.h"

namespace Orvane {
namespace {

class MsgFrameImpl : public MsgFrame, private PageStandIn {
public:
    MsgFrameImpl(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager)
        : PageStandIn("MsgFrame", ctx, paintManager) {}

    void init() override { noteCall("init"); }
    void executeFunc(const std::wstring& key, DuiLib::TNotifyUI& msg) override {
        (void)msg;
        noteCall("executeFunc", key);
    }
};

}  // namespace

MsgFrame* MsgFrame::getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) {
    return PageInstance<MsgFrame>::get<MsgFrameImpl>(ctx, paintManager);
}

MsgFrame::~MsgFrame() { PageInstance<MsgFrame>::forget(this); }

}  // namespace Orvane
