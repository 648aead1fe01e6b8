#pragma once
// The service owner over a stub handler, with a Thrift client and a raw byte client for
// the loopback port it serves, and the library's log (its shipped configuration copied into
// the local application data folder, where startService looks for it).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ThriftService.h"
#include "foundation/PathUtil.h"
#include "platform/win32/DriveTable.h"
#include "service/ThriftServiceInstance.h"
#include "service/tests/ServiceClients.h"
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
