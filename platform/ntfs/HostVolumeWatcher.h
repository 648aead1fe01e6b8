#pragma once
// The host's change notifications (inotify) for the folders of a host volume. A thread
// waits for events and calls onPending, which takes them with take(); take() may also be
// called at any time to catch up at once. Thread-safe as far as the kernel calls are.
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace ntfs {

class HostVolumeWatcher {
public:
    struct Event {
        int watch = -1;
        uint32_t mask = 0;  // IN_* bits
        uint32_t cookie = 0;
        std::string name;  // empty for events of the watched folder itself
    };

    explicit HostVolumeWatcher(std::function<void()> onPending);
    // Stops and joins the thread before closing the descriptors.
    ~HostVolumeWatcher();
    HostVolumeWatcher(const HostVolumeWatcher&) = delete;
    HostVolumeWatcher& operator=(const HostVolumeWatcher&) = delete;

    bool ready() const { return notifyFd_ >= 0 && stopFd_ >= 0; }
    void start();
    // The watch of folder (links are never followed); -1 with errno on failure.
    int addWatch(const std::string& folder);
    void removeWatch(int watch);
    // Every event queued now, without waiting.
    std::vector<Event> take();

private:
    void run();

    std::function<void()> onPending_;
    int notifyFd_ = -1;
    int stopFd_ = -1;
    std::thread thread_;
};

}  // namespace ntfs
