#pragma once
// A page's listing run on a thread of its own and waited for on the interface thread: a short
// while in small pauses, then behind the loading frame with the page marked busy. A listing
// started anew lets the one before it run out on its own.
#include <atomic>
#include <functional>
#include <memory>

#include "ui/spaces/SpaceDialogs.h"

class UserContext;
namespace DuiLib {
class CControlUI;
}  // namespace DuiLib

namespace Orvane {

class PageLoader {
public:
    // The frame shows after the context's "loadingDelay" (500 ms without a context).
    explicit PageLoader(UserContext* ctx);
    ~PageLoader();
    PageLoader(const PageLoader&) = delete;
    PageLoader& operator=(const PageLoader&) = delete;

    void start(const std::function<void()>& body);
    // Returns once the listing has ended; the frame covers area, and busy is set while it shows.
    void wait(SpaceDialogs& dialogs, DuiLib::CControlUI* area, std::atomic<bool>& busy);
    bool loading() const { return m_loading.load(std::memory_order_acquire); }

private:
    std::atomic<bool> m_loading{false};
    int m_delayMs = 500;
    std::unique_ptr<boost::thread> m_thread;
};

}  // namespace Orvane
