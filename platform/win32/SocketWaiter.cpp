#include "platform/win32/SocketWaiter.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace win32 {
namespace {

class SocketWaiterImpl : public SocketWaiter {
public:
    SocketWaiterImpl() {
        if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("no wake pipe");
    }
    ~SocketWaiterImpl() override {
        ::close(pipe_[0]);
        ::close(pipe_[1]);
    }

    std::vector<int> wait(const std::vector<int>& sockets, int timeoutMs) override {
        std::vector<pollfd> polled;
        polled.reserve(sockets.size() + 1);
        polled.push_back({pipe_[0], POLLIN, 0});
        for (int socket : sockets) polled.push_back({socket, POLLIN, 0});
        int ready = ::poll(polled.data(), polled.size(), timeoutMs < 0 ? -1 : timeoutMs);
        std::vector<int> readable;
        if (ready <= 0) return readable;  // time-out, or a signal: the caller waits again
        if (polled[0].revents != 0) {
            drainWakes();
            return readable;
        }
        for (size_t i = 1; i < polled.size(); ++i)
            if (polled[i].revents != 0) readable.push_back(polled[i].fd);
        return readable;
    }

    void wake() override {
        const char byte = 1;
        // A full pipe already holds a wake.
        while (::write(pipe_[1], &byte, 1) < 0 && errno == EINTR) {
        }
    }

private:
    void drainWakes() {
        char bytes[64];
        while (::read(pipe_[0], bytes, sizeof bytes) > 0) {
        }
    }

    int pipe_[2] = {-1, -1};
};

}  // namespace

std::unique_ptr<SocketWaiter> SocketWaiter::create() {
    return std::make_unique<SocketWaiterImpl>();
}

SocketWaiter::~SocketWaiter() = default;

}  // namespace win32
