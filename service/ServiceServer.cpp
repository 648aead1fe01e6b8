#include "service/ServiceServer.h"

#include <thrift/TProcessor.h>
#include <thrift/protocol/TProtocol.h>
#include <thrift/transport/TBufferTransports.h>
#include <thrift/transport/TServerTransport.h>
#include <thrift/transport/TSocket.h>
#include <thrift/transport/TTransportException.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/win32/SocketWaiter.h"
#include "service/BoundedBufferedTransport.h"
#include "service/RequestScanner.h"

using apache::thrift::TException;
using apache::thrift::TProcessor;
using apache::thrift::protocol::TProtocolFactory;
using apache::thrift::transport::TBufferedTransport;
using apache::thrift::transport::TMemoryBuffer;
using apache::thrift::transport::TServerTransport;
using apache::thrift::transport::TSocket;
using apache::thrift::transport::TTransportException;

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kReadChunk = 64 * 1024;

struct Connection {
    Connection(std::shared_ptr<TSocket> s, size_t maxMessageSize)
        : socket(std::move(s)), scanner(maxMessageSize) {}

    std::shared_ptr<TSocket> socket;
    std::vector<uint8_t> received;  // the request being gathered, and any bytes after it
    RequestScanner scanner;
    Clock::time_point deadline;
};

using ConnectionPtr = std::shared_ptr<Connection>;

void closeConnection(const ConnectionPtr& connection) {
    try {
        connection->socket->close();
    } catch (const TException&) {
    }
}

class ServiceServerImpl : public ServiceServer {
public:
    ServiceServerImpl(std::shared_ptr<TProcessor> processor,
                      std::shared_ptr<TServerTransport> serverTransport,
                      std::shared_ptr<TProtocolFactory> protocolFactory,
                      ServiceServerOptions options)
        : processor_(std::move(processor)),
          serverTransport_(std::move(serverTransport)),
          protocolFactory_(std::move(protocolFactory)),
          options_(std::move(options)),
          waiter_(win32::SocketWaiter::create()) {}

    void serve() override;
    void stop() override;

private:
    void acceptLoop();
    // The gate: gathers requests on every connection that has no worker.
    void gateLoop();
    void takeArrivals(std::list<ConnectionPtr>& waiting);
    void receive(std::list<ConnectionPtr>& waiting, const std::vector<int>& readable);
    // Scans what the connection holds: true while it waits for more bytes.
    bool keepsWaiting(const ConnectionPtr& connection);
    void drop(const ConnectionPtr& connection);
    void closeExpired(std::list<ConnectionPtr>& waiting);
    int msUntilNextDeadline(const std::list<ConnectionPtr>& waiting) const;
    void workerLoop();
    bool answer(const ConnectionPtr& connection);
    // Hands a connection to the gate (new, or back from a worker).
    void toGate(ConnectionPtr connection);
    void closeAll();

    const std::shared_ptr<TProcessor> processor_;
    const std::shared_ptr<TServerTransport> serverTransport_;
    const std::shared_ptr<TProtocolFactory> protocolFactory_;
    const ServiceServerOptions options_;
    const std::unique_ptr<win32::SocketWaiter> waiter_;
    std::vector<uint8_t> chunk_ = std::vector<uint8_t>(kReadChunk);  // the gate's read buffer

    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable work_;
    std::vector<ConnectionPtr> arrivals_;  // for the gate
    std::deque<ConnectionPtr> requests_;   // whole requests, for the workers
    size_t connections_ = 0;               // open connections
};

void ServiceServerImpl::serve() {
    serverTransport_->listen();
    std::thread gate([this] { gateLoop(); });
    std::vector<std::thread> workers;
    for (int i = 0; i < options_.workers; ++i) workers.emplace_back([this] { workerLoop(); });
    if (options_.listening) options_.listening();
    acceptLoop();
    stopping_ = true;
    waiter_->wake();
    work_.notify_all();
    gate.join();
    for (std::thread& worker : workers) worker.join();
    closeAll();
    serverTransport_->close();
}

void ServiceServerImpl::stop() {
    stopping_ = true;
    serverTransport_->interrupt();
    waiter_->wake();
    work_.notify_all();
}

void ServiceServerImpl::acceptLoop() {
    while (!stopping_) {
        std::shared_ptr<apache::thrift::transport::TTransport> client;
        try {
            client = serverTransport_->accept();
        } catch (const TTransportException& e) {
            if (stopping_ || e.getType() == TTransportException::INTERRUPTED) return;
            continue;  // a failed accept ends only that connection
        }
        auto socket = std::dynamic_pointer_cast<TSocket>(client);
        if (!socket) {
            client->close();
            continue;
        }
        // A client that does not read its answers holds a worker for this long at most.
        socket->setSendTimeout(static_cast<int>(options_.requestTimeout.count()));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++connections_;
        }
        toGate(std::make_shared<Connection>(socket, options_.maxMessageSize));
    }
}

void ServiceServerImpl::toGate(ConnectionPtr connection) {
    connection->deadline = options_.requestTimeout.count() > 0
                               ? Clock::now() + options_.requestTimeout
                               : Clock::time_point::max();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        arrivals_.push_back(std::move(connection));
    }
    waiter_->wake();
}

void ServiceServerImpl::gateLoop() {
    std::list<ConnectionPtr> waiting;  // in the order of their deadlines
    while (!stopping_) {
        takeArrivals(waiting);
        closeExpired(waiting);
        std::vector<int> sockets;
        sockets.reserve(waiting.size());
        for (const ConnectionPtr& connection : waiting)
            sockets.push_back(connection->socket->getSocketFD());
        receive(waiting, waiter_->wait(sockets, msUntilNextDeadline(waiting)));
    }
    for (const ConnectionPtr& connection : waiting) drop(connection);
}

void ServiceServerImpl::takeArrivals(std::list<ConnectionPtr>& waiting) {
    std::vector<ConnectionPtr> arrived;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        arrived.swap(arrivals_);
    }
    for (ConnectionPtr& connection : arrived) {
        // Bytes left after the last request may already hold the next one.
        if (!keepsWaiting(connection)) continue;
        waiting.push_back(std::move(connection));
    }
    size_t open = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open = connections_;
    }
    // Over the bound, the connections that have waited longest give way to new ones.
    for (; open > options_.maxConnections && !waiting.empty(); --open) {
        drop(waiting.front());
        waiting.pop_front();
    }
}

void ServiceServerImpl::receive(std::list<ConnectionPtr>& waiting,
                                const std::vector<int>& readable) {
    if (readable.empty()) return;
    for (auto it = waiting.begin(); it != waiting.end();) {
        const ConnectionPtr& connection = *it;
        if (std::find(readable.begin(), readable.end(), connection->socket->getSocketFD()) ==
            readable.end()) {
            ++it;
            continue;
        }
        uint32_t got = 0;
        try {
            got = connection->socket->read(chunk_.data(), static_cast<uint32_t>(chunk_.size()));
        } catch (const TTransportException&) {
            got = 0;
        }
        if (got == 0) {
            drop(connection);  // closed by the peer, or failed
        } else {
            connection->received.insert(connection->received.end(), chunk_.begin(),
                                        chunk_.begin() + got);
            if (keepsWaiting(connection)) {
                ++it;
                continue;
            }
        }
        it = waiting.erase(it);
    }
}

bool ServiceServerImpl::keepsWaiting(const ConnectionPtr& connection) {
    switch (connection->scanner.scan(connection->received.data(), connection->received.size())) {
        case RequestScanner::Result::NeedMore:
            return true;
        case RequestScanner::Result::Complete: {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                requests_.push_back(connection);
            }
            work_.notify_one();
            return false;
        }
        case RequestScanner::Result::Refused:
            break;
    }
    drop(connection);
    return false;
}

void ServiceServerImpl::drop(const ConnectionPtr& connection) {
    closeConnection(connection);
    std::lock_guard<std::mutex> lock(mutex_);
    --connections_;
}

void ServiceServerImpl::closeExpired(std::list<ConnectionPtr>& waiting) {
    const Clock::time_point now = Clock::now();
    waiting.sort(
        [](const ConnectionPtr& a, const ConnectionPtr& b) { return a->deadline < b->deadline; });
    while (!waiting.empty() && waiting.front()->deadline <= now) {
        drop(waiting.front());
        waiting.pop_front();
    }
}

int ServiceServerImpl::msUntilNextDeadline(const std::list<ConnectionPtr>& waiting) const {
    if (waiting.empty() || waiting.front()->deadline == Clock::time_point::max()) return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        waiting.front()->deadline - Clock::now());
    return static_cast<int>(std::max<int64_t>(left.count() + 1, 0));
}

void ServiceServerImpl::workerLoop() {
    for (;;) {
        ConnectionPtr connection;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            work_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
            if (stopping_) return;
            connection = requests_.front();
            requests_.pop_front();
        }
        if (answer(connection)) {
            toGate(std::move(connection));
        } else {
            drop(connection);
        }
    }
}

bool ServiceServerImpl::answer(const ConnectionPtr& connection) {
    const size_t size = connection->scanner.requestSize();
    const bool keep = answerRequest(*processor_, *protocolFactory_, connection->received.data(),
                                    size, std::make_shared<TBufferedTransport>(connection->socket),
                                    options_.maxMessageSize);
    connection->received.erase(connection->received.begin(),
                               connection->received.begin() + static_cast<ptrdiff_t>(size));
    connection->scanner.reset();
    return keep;
}

void ServiceServerImpl::closeAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const ConnectionPtr& connection : arrivals_) closeConnection(connection);
    for (const ConnectionPtr& connection : requests_) closeConnection(connection);
    arrivals_.clear();
    requests_.clear();
    connections_ = 0;
}

}  // namespace

bool answerRequest(TProcessor& processor, TProtocolFactory& protocolFactory, const uint8_t* request,
                   size_t size, std::shared_ptr<apache::thrift::transport::TTransport> output,
                   int maxMessageSize) {
    auto bytes = std::make_shared<TMemoryBuffer>(
        const_cast<uint8_t*>(request), static_cast<uint32_t>(size), TMemoryBuffer::OBSERVE);
    auto in = protocolFactory.getProtocol(
        std::make_shared<BoundedBufferedTransport>(bytes, maxMessageSize));
    auto out = protocolFactory.getProtocol(std::move(output));
    try {
        return processor.process(in, out, nullptr);
    } catch (const TException&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

std::shared_ptr<ServiceServer> ServiceServer::create(
    std::shared_ptr<TProcessor> processor, std::shared_ptr<TServerTransport> serverTransport,
    std::shared_ptr<TProtocolFactory> protocolFactory, ServiceServerOptions options) {
    return std::make_shared<ServiceServerImpl>(std::move(processor), std::move(serverTransport),
                                               std::move(protocolFactory), std::move(options));
}

ServiceServer::~ServiceServer() = default;
