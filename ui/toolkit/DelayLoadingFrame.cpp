#include "ui/toolkit/DelayLoadingFrame.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "ui/toolkit/LoadingWindowBase.h"

namespace Orvane {

namespace {

class DelayLoadingFrameImpl : public DelayLoadingFrame {};

// What the waiting thread shares with the window; outlives the window object.
struct LoaderWait {
    boost::thread* loader = nullptr;
    std::atomic<bool> done{false};
    HWND window = nullptr;
    std::mutex mutex;
    std::condition_variable joined;
    bool ended = false;
};

void joinLoader(boost::thread* loader) {
    if (loader && loader->joinable()) loader->join();
}

void waitForLoader(const std::shared_ptr<LoaderWait>& wait) {
    joinLoader(wait->loader);
    if (IsWindow(wait->window)) {
        wait->done = true;
        PostMessageW(wait->window, WM_CLOSE, 0, 0);
    }
    std::lock_guard<std::mutex> lock(wait->mutex);
    wait->ended = true;
    wait->joined.notify_all();
}

class LoadingWindow : public LoadingWindowBase {
public:
    LoadingWindow(const std::wstring& skinFolder, boost::thread* loader)
        : LoadingWindowBase(skinFolder), wait_(std::make_shared<LoaderWait>()) {
        wait_->loader = loader;
    }

    void InitWindow() override {
        wait_->window = m_hWnd;
        started_ = true;
        std::thread(waitForLoader, wait_).detach();
    }

    bool waiting() const { return started_; }
    // Returns once the waiting thread has joined the loader.
    void awaitLoader() {
        std::unique_lock<std::mutex> lock(wait_->mutex);
        wait_->joined.wait(lock, [this] { return wait_->ended; });
    }

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        // Neither the user nor the system closes the window before the loader has ended.
        if (msg == WM_CLOSE && !wait_->done) return 0;
        return LoadingWindowBase::HandleMessage(msg, wParam, lParam);
    }

private:
    std::shared_ptr<LoaderWait> wait_;
    bool started_ = false;
};

}  // namespace

DelayLoadingFrame* DelayLoadingFrame::create(DelayLoadingFrame*& frame, const std::wstring& skinFolder,
                                             HWND parent, boost::thread* loader, const RECT& rect) {
    frame = new DelayLoadingFrameImpl();
    if (rect.left == 0) {
        joinLoader(loader);
        return frame;
    }
    auto window = std::make_unique<LoadingWindow>(skinFolder, loader);
    if (window->createOver(parent)) {
        window->centre(&rect);
        window->ShowModal();
    }
    // The window can also go with its owner, or never come: the loader is waited for all
    // the same, so the caller never reads what a running loader writes.
    if (window->waiting()) {
        window->awaitLoader();
    } else {
        joinLoader(loader);
    }
    return frame;
}

}  // namespace Orvane
