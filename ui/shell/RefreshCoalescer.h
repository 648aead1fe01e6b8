#pragma once
// The navigation worker's coalescing of folder-change requests. It keeps one current
// request. A repeat of it (same page, owner and folder) postpones its dispatch by 3 s, up
// to 30 s; a different request first dispatches the current one if that is still due,
// then becomes current. A current request is dispatched once more than its delay has
// passed since it was queued, and the delay then starts again at 0. Times are
// milliseconds of a monotonic 64-bit clock. Not thread-safe: the worker owns it.
#include <cstdint>
#include <functional>
#include <vector>

namespace Orvane {

struct RefreshRequest {
    int page = 6;
    int64_t ownerId = -1;
    int64_t dirId = -1;
    uint64_t queuedAtMs = 0;

    bool sameFolder(const RefreshRequest& other) const {
        return page == other.page && ownerId == other.ownerId && dirId == other.dirId;
    }
};

class RefreshCoalescer {
public:
    static constexpr uint64_t kRepeatDelayMs = 3000;
    static constexpr uint64_t kMaxDelayMs = 30000;

    using Dispatch = std::function<void(const RefreshRequest&)>;

    // One pass over the requests taken from the queue, at time nowMs.
    void pass(const std::vector<RefreshRequest>& taken, uint64_t nowMs, const Dispatch& dispatch);

    const RefreshRequest& current() const { return current_; }
    bool dispatched() const { return dispatched_; }
    uint64_t delayMs() const { return delayMs_; }

private:
    RefreshRequest current_;
    bool dispatched_ = false;
    uint64_t delayMs_ = 0;
};

}  // namespace Orvane
