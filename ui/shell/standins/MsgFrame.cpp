/*
 * Supplies the MsgFrame singleton as a page that logs its calls: getInstance builds it in the
 * PageInstance slot, PageStandInOf answers init and executeFunc, and the destructor empties the
 * slot.
 */
#include "ui/shell/standins/MsgFrame.h"

#include "ui/shell/standins/PageInstance.h"
#include "ui/shell/standins/PageStandIn.h"

namespace Orvane {
namespace {

class MsgFrameImpl : public PageStandInOf<MsgFrame> {
public:
    MsgFrameImpl(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) : PageStandInOf("MsgFrame", ctx, paintManager) {}
};

}  // namespace

MsgFrame* MsgFrame::getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) {
    return PageInstance<MsgFrame>::get<MsgFrameImpl>(ctx, paintManager);
}

MsgFrame::~MsgFrame() { PageInstance<MsgFrame>::forget(this); }

}  // namespace Orvane
