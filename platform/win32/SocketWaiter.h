#pragma once
// Waits until any of a set of sockets has bytes to read (or is closed by its peer), or a
// time runs out, or another thread wakes the wait. Windows servers do this with select
// over their sockets; here it is poll with a wake pipe.
//
// Thread safety: wait() from one thread at a time; wake() from any thread at any time.
#include <memory>
#include <vector>

namespace win32 {

class SocketWaiter {
public:
    static std::unique_ptr<SocketWaiter> create();
    virtual ~SocketWaiter();

    // The sockets of `sockets` that can be read without blocking (bytes, end of stream or
    // an error), in their order; empty when `timeoutMs` passed or wake() was called.
    // A negative time-out waits for ever.
    virtual std::vector<int> wait(const std::vector<int>& sockets, int timeoutMs) = 0;
    // Ends the wait in progress, or the next one if none is in progress, at once.
    virtual void wake() = 0;
};

}  // namespace win32
