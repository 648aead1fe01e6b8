#pragma once
// One Thrift channel to the desktop program's local service, as both of the add-in's
// clients use it: every call reads the port from the user's registry, opens a fresh
// connection to 127.0.0.1 (the service listens only there), checks that the listening
// end belongs to this user, makes one call and closes. The port value outlives the
// service, so another local user could listen on it; such a peer counts as no service.
// Connect, send and receive are bounded by time-outs, so a stuck service cannot hold the
// host's interface thread. Calls of one object are serialised by its mutex.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "ThriftService.h"
#include "foundation/DesktopNames.h"

namespace apache::thrift::transport {
class TSocket;
class TTransport;
}
namespace apache::thrift::protocol {
class TProtocol;
}

namespace Orvane {

struct ServiceTimeouts {
    int connectMs = 2000;
    int sendMs = 5000;
    int receiveMs = 5000;
};

class ServiceConnection {
public:
    ServiceConnection();
    ~ServiceConnection();

    typedef std::function<void(OrvaneThriftService::ThriftServiceClient&)> Call;
    // Runs call on a new connection under the mutex: true when it got through; false when
    // there is no port, nobody (or another user) listens, or Thrift raised an exception
    // (the connection is closed in every case).
    bool run(const Call& call);

    // 0 when open; the registry's code when the port cannot be read; -1 when opening failed
    // or the listener is not this user's.
    int connectService();
    // Closes the connection: 0, or -1 when closing raised a Thrift exception.
    int disconnectService();
    // The leading decimal digits of text (0 when there are none).
    static int parsePortText(const std::wstring& text);

    void setTimeouts(const ServiceTimeouts& timeouts);
    // How many connections were opened (for tests of calls that must send nothing).
    int connectionsOpened() const { return opened_; }

private:
    void rebuildBuffers();

    std::shared_ptr<apache::thrift::transport::TSocket> socket_;
    std::shared_ptr<apache::thrift::transport::TTransport> transport_;
    std::shared_ptr<apache::thrift::protocol::TProtocol> protocol_;
    std::shared_ptr<OrvaneThriftService::ThriftServiceClient> client_;
    std::mutex mutex_;
    std::atomic<int> opened_{0};
};

}  // namespace Orvane
