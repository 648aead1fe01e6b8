#pragma once
// Clients of the served port for tests and tools: the generated client on one connection,
// as the add-in makes it, and a raw connection for hand-built bytes.
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>
#include <thrift/transport/TSocket.h>

#include <cstdint>
#include <memory>
#include <string>

#include "ThriftService.h"

namespace courivo::testing {

// One connection of the generated client, as the add-in makes it.
class ServiceClient {
public:
    explicit ServiceClient(int port, int recvTimeoutMs = 10000)
        : socket_(std::make_shared<apache::thrift::transport::TSocket>("127.0.0.1", port)),
          transport_(std::make_shared<apache::thrift::transport::TBufferedTransport>(socket_)),
          client_(std::make_shared<apache::thrift::protocol::TBinaryProtocol>(transport_)) {
        socket_->setRecvTimeout(recvTimeoutMs);
        transport_->open();
    }
    ~ServiceClient() { transport_->close(); }
    OrvaneThriftService::ThriftServiceClient& operator*() { return client_; }
    OrvaneThriftService::ThriftServiceClient* operator->() { return &client_; }

private:
    std::shared_ptr<apache::thrift::transport::TSocket> socket_;
    std::shared_ptr<apache::thrift::transport::TTransport> transport_;
    OrvaneThriftService::ThriftServiceClient client_;
};

// The strict header of a call; the argument structure is the caller's.
inline std::string callHeader(const std::string& method, int32_t seqId = 1) {
    std::string bytes;
    auto put32 = [&bytes](uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    };
    put32(0x80010001u);
    put32(static_cast<uint32_t>(method.size()));
    bytes += method;
    put32(static_cast<uint32_t>(seqId));
    return bytes;
}

// A call without arguments.
inline std::string callBytes(const std::string& method) {
    return callHeader(method) + std::string(1, '\0');
}

// A connection that writes raw bytes and reads what comes back until the peer closes.
class RawConnection {
public:
    explicit RawConnection(int port, int recvTimeoutMs = 10000)
        : socket_(std::make_shared<apache::thrift::transport::TSocket>("127.0.0.1", port)) {
        socket_->setRecvTimeout(recvTimeoutMs);
        socket_->open();
    }
    void send(const std::string& bytes) {
        socket_->write(reinterpret_cast<const uint8_t*>(bytes.data()),
                       static_cast<uint32_t>(bytes.size()));
        socket_->flush();
    }
    // One byte of a message header: the server accepts the connection (it defers accept
    // until bytes come) and a worker then waits for the rest.
    void sendHeaderStart() { send(std::string(1, '\x80')); }
    // Everything until the peer closes; throws TTransportException TIMED_OUT if it does not.
    std::string readUntilClosed() {
        std::string received;
        uint8_t buffer[4096];
        for (;;) {
            const uint32_t got = socket_->read(buffer, sizeof buffer);
            if (got == 0) return received;
            received.append(reinterpret_cast<const char*>(buffer), got);
        }
    }

private:
    std::shared_ptr<apache::thrift::transport::TSocket> socket_;
};

}  // namespace courivo::testing
