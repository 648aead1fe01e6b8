#pragma once
// The service owner of the library: a service thread that draws a random loopback port,
// publishes it (ServicePortRendezvous) and serves ThriftService on 127.0.0.1 (buffered
// transport, binary protocol, two workers behind a request gate: ServiceServer), up to five
// tries. Only connections of this process's user are served (PeerCredentials); a
// connection that does not deliver a whole request within the request time-out of its
// accept or its last answer is closed, and one message may not make the server allocate
// more than the message-size limit.
//
// Thread safety: every member may be called from any thread. startService and stopService
// are serialised. stopService never waits for a server that nobody will stop: a stop
// during the tries, the pause between them or the building of the server ends the service
// thread before it serves. The only wait is for handler calls already running.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

namespace apache::thrift {
class TProcessor;
}

struct ThriftServiceOptions {
    static constexpr int kTries = 5;
    static constexpr int kWorkers = 2;
    static constexpr int kRequestTimeoutMs = 10000;
    static constexpr int kMaxMessageSize = 1 << 20;
    static constexpr size_t kMaxConnections = 64;

    // Makes the processor (over a new handler) of each server the service thread builds.
    std::function<std::shared_ptr<apache::thrift::TProcessor>()> makeProcessor;
    // The port of each try; ServicePortRendezvous::drawPort when empty.
    std::function<int()> drawPort;
    // The pause after a failed publication.
    std::chrono::milliseconds retryPause{1000};
    int requestTimeoutMs = kRequestTimeoutMs;  // 0: no bound
    int maxMessageSize = kMaxMessageSize;
    // Connections kept open at once; beyond it the one waiting longest is closed.
    size_t maxConnections = kMaxConnections;
    // Whether startService and stopService start and stop the library's log.
    bool manageLog = true;
};

class ThriftServiceInstance {
public:
    static std::shared_ptr<ThriftServiceInstance> create(ThriftServiceOptions options);
    // Stops a running service and waits for its thread.
    virtual ~ThriftServiceInstance();

    // Starts the log and the service thread and returns 0 at once; -1 while a service
    // started earlier has not been stopped, or when the thread cannot be created.
    virtual int startService() = 0;
    // Stops the server, waits for the service thread and stops the log: 0, or -1 when
    // stopping the server raised a Thrift exception. Also 0 without a start, or again.
    virtual int stopService() = 0;

    // For tests and tools: the port being served, once the server listens; 0 when the
    // service thread ended without serving or the time ran out first.
    virtual int waitUntilServing(std::chrono::milliseconds timeout) = 0;
    // For tests and tools: true once the service thread of the last start has ended.
    virtual bool waitUntilServiceThreadEnds(std::chrono::milliseconds timeout) = 0;
};
