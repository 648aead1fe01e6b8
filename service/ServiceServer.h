#pragma once
// The local service's server: one accept loop, one request gate and a fixed number of
// workers. The gate, not a worker, receives each request: it waits on every connection
// at once, gathers bytes as they come and hands a connection to the workers only when a
// whole request is there (RequestScanner), so connections that are idle, slow or send
// half a request never hold a worker, and a prompt request waits only for the requests
// being answered before it. A worker answers one request and gives the connection back.
//
// Each connection must deliver a whole request within the request time-out from its
// accept or its last answer, else it is closed; so is one whose request could not fit the
// message-size bound. At most `maxConnections` connections are kept: a new one beyond it
// replaces the one that has waited longest for its request.
//
// Thread safety: serve() on one thread (it returns after stop()); stop() from any thread,
// also before serve().
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace apache::thrift {
class TProcessor;
namespace protocol {
class TProtocolFactory;
}
namespace transport {
class TServerTransport;
class TTransport;
}  // namespace transport
}  // namespace apache::thrift

struct ServiceServerOptions {
    int workers = 2;
    std::chrono::milliseconds requestTimeout{10000};  // 0: no bound
    int maxMessageSize = 1 << 20;
    size_t maxConnections = 64;
    // Called once the server transport listens.
    std::function<void()> listening;
};

class ServiceServer {
public:
    static std::shared_ptr<ServiceServer> create(
        std::shared_ptr<apache::thrift::TProcessor> processor,
        std::shared_ptr<apache::thrift::transport::TServerTransport> serverTransport,
        std::shared_ptr<apache::thrift::protocol::TProtocolFactory> protocolFactory,
        ServiceServerOptions options);
    virtual ~ServiceServer();

    // Listens and serves until stop(); throws what listen() throws. Waits for the calls
    // being answered, then closes every connection.
    virtual void serve() = 0;
    virtual void stop() = 0;
};

// Answers one whole request (as RequestScanner found it) the way a worker does: read
// through the bounded transport, the answer written to `output`. False when the
// connection is to be closed (the processor refused the message or a read or write
// failed).
bool answerRequest(apache::thrift::TProcessor& processor,
                   apache::thrift::protocol::TProtocolFactory& protocolFactory,
                   const uint8_t* request, size_t size,
                   std::shared_ptr<apache::thrift::transport::TTransport> output,
                   int maxMessageSize);
