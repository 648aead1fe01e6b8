/*
 * A background thread polls two descriptors, inotify for changes and an eventfd for shutdown, and
 * only signals the owner through onPending_. The events themselves are read by take(), on
 * whichever thread calls it, and no thread runs until start().
 */
#include "platform/ntfs/HostVolumeWatcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ntfs {

namespace {
// The last three flags are options, not events: links are not followed, anything but a folder is
// refused, and files already unlinked but still open stop reporting.
constexpr uint32_t kWatchedEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                    IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DONT_FOLLOW |
                                    IN_ONLYDIR | IN_EXCL_UNLINK;
}  // namespace

HostVolumeWatcher::HostVolumeWatcher(std::function<void()> onPending)
    : onPending_(std::move(onPending)),
      notifyFd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
      stopFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

HostVolumeWatcher::~HostVolumeWatcher() {
    if (thread_.joinable()) {
        uint64_t one = 1;
        while (::write(stopFd_, &one, sizeof one) < 0 && errno == EINTR) {
        }
        thread_.join();
    }
    if (notifyFd_ >= 0) ::close(notifyFd_);
    if (stopFd_ >= 0) ::close(stopFd_);
}

void HostVolumeWatcher::start() {
    if (ready() && !thread_.joinable()) thread_ = std::thread([this] { run(); });
}

int HostVolumeWatcher::addWatch(const std::string& folder) {
    if (notifyFd_ < 0) {
        errno = EBADF;
        return -1;
    }
    // inotify returns the existing watch number when the same folder is added twice.
    return ::inotify_add_watch(notifyFd_, folder.c_str(), kWatchedEvents);
}

void HostVolumeWatcher::removeWatch(int watch) {
    if (notifyFd_ >= 0 && watch >= 0) ::inotify_rm_watch(notifyFd_, watch);
}

std::vector<HostVolumeWatcher::Event> HostVolumeWatcher::take() {
    std::vector<Event> events;
    if (notifyFd_ < 0) return events;
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(notifyFd_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // The descriptor is non-blocking, so an empty queue ends the loop here with EAGAIN.
        if (got <= 0) break;
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
            const auto* raw = reinterpret_cast<const inotify_event*>(buffer + at);
            Event event;
            event.watch = raw->wd;
            event.mask = raw->mask;
            event.cookie = raw->cookie;
            // The kernel pads names with nulls: "a.txt" may come with len 16, so the text is cut
            // at the first null while the step below still skips all 16 bytes.
            if (raw->len) event.name.assign(raw->name, ::strnlen(raw->name, raw->len));
            events.push_back(std::move(event));
            at += static_cast<ssize_t>(sizeof(inotify_event) + raw->len);
        }
    }
    return events;
}

void HostVolumeWatcher::run() {
    pollfd fds[2] = {{notifyFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    for (;;) {
        int ready = ::poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || (fds[1].revents & POLLIN)) return;
        // poll reports the descriptor again while events stay queued, so a callback that does not
        // call take() makes this loop spin.
        if (fds[0].revents & POLLIN) onPending_();
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return;
    }
}

}  // namespace ntfs
