#include "ui/shell/RefreshCoalescer.h"

namespace Orvane {

void RefreshCoalescer::pass(const std::vector<RefreshRequest>& taken, uint64_t nowMs,
                            const Dispatch& dispatch) {
    for (const RefreshRequest& request : taken) {
        if (request.sameFolder(current_)) {
            if (delayMs_ < kMaxDelayMs) delayMs_ += kRepeatDelayMs;
            continue;
        }
        if (!dispatched_) dispatch(current_);
        current_ = request;
        dispatched_ = false;
    }
    // A clock read before the request was stamped counts as no time passed.
    const uint64_t waited = nowMs > current_.queuedAtMs ? nowMs - current_.queuedAtMs : 0;
    if (!dispatched_ && waited > delayMs_) {
        dispatch(current_);
        dispatched_ = true;
        delayMs_ = 0;
    }
}

}  // namespace Orvane
