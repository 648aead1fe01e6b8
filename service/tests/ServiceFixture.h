#pragma once
// The service owner over a stub handler, with a Thrift client and a raw byte client for
// the loopback port it serves, and the library's log (its shipped configuration copied into
// the local application data folder, where startService looks for it).
#include <gtest/gtest.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>
#include <thrift/transport/TSocket.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ThriftService.h"
#include "foundation/PathUtil.h"
#include "platform/win32/DriveTable.h"
#include "service/ThriftServiceInstance.h"
#include "testing/TestEnvironment.h"

namespace courivo::testing {

constexpr std::chrono::seconds kWait{20};
constexpr int32_t kStubStatus = 3;

// Answers getServiceStatus with kStubStatus and counts the calls.
class StubHandler : public OrvaneThriftService::ThriftServiceNull {
public:
    int32_t getServiceStatus() override {
        ++calls;
        return kStubStatus;
    }
    std::atomic<int> calls{0};
};

inline std::string localAppDataHost(const std::wstring& relative) {
    std::string host;
    EXPECT_EQ(0u, win32::toHostPath(getLocalAppDataPath() + L"\\Orvane_Desk\\" + relative, host));
    return host;
}

// Where startService finds the log configuration; the log is what it writes.
inline void installLogConfiguration() {
    orvane::testing::writeFile(
        localAppDataHost(L"log4cpp.conf"),
        orvane::testing::readFile(orvane::testing::sourceDir() + "/resources/log4cpp.conf"));
}

inline std::string serviceLog() {
    const std::string path = localAppDataHost(L"OrvaneCourivo.log");
    return orvane::testing::fileExists(path) ? orvane::testing::readFile(path) : std::string();
}

inline size_t countOccurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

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

// A service owner over the stub handler, with fast retries and the log in its place.
class ServiceFixture : public ::testing::Test {
protected:
    void SetUp() override { installLogConfiguration(); }
    void TearDown() override {
        if (service_) {
            EXPECT_EQ(0, service_->stopService());
        }
    }

    ThriftServiceOptions stubOptions() {
        ThriftServiceOptions options;
        std::shared_ptr<StubHandler> handler = handler_;
        options.makeProcessor = [handler] {
            return std::make_shared<OrvaneThriftService::ThriftServiceProcessor>(handler);
        };
        options.retryPause = std::chrono::milliseconds(1);
        return options;
    }

    ThriftServiceInstance& start(ThriftServiceOptions options) {
        service_ = ThriftServiceInstance::create(std::move(options));
        EXPECT_EQ(0, service_->startService());
        return *service_;
    }

    // Starts over the stub handler and waits until it serves; the port.
    int startServing() {
        const int port = start(stubOptions()).waitUntilServing(kWait);
        EXPECT_NE(0, port);
        return port;
    }

    std::shared_ptr<StubHandler> handler_ = std::make_shared<StubHandler>();
    std::shared_ptr<ThriftServiceInstance> service_;
};

}  // namespace courivo::testing
