// Start, stop and the port rendezvous of the service owner, over a stub handler.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thrift/transport/TTransportException.h>

#include <future>
#include <stdexcept>
#include <vector>

#include "platform/win32/Registry.h"
#include "service/AddressServerSocket.h"
#include "service/ServicePortRendezvous.h"
#include "service/tests/ServiceFixture.h"

namespace courivo::testing {
namespace {

using apache::thrift::transport::TTransportException;

// Goes through the registry API directly instead of ServicePortRendezvous::read, so the publish
// test sees the stored type and bytes and not an already parsed number.
std::vector<BYTE> rawPortValue(DWORD& type) {
    HKEY key = nullptr;
    EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, ServicePortRendezvous::kKey, 0,
                                           KEY_QUERY_VALUE, &key));
    // Room for far more than a port needs: the longest, 65535, is five digits and a terminator.
    std::vector<BYTE> data(64);
    DWORD size = static_cast<DWORD>(data.size());
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, ServicePortRendezvous::kValueName, nullptr,
                                              &type, data.data(), &size));
    RegCloseKey(key);
    // The query has overwritten size with the number of bytes stored. Without the trim the unused
    // rest of the 64 bytes would be part of the comparison.
    data.resize(size);
    return data;
}

// A refused read fails the expectation and hands back the initial 0, which is no valid port.
int publishedPort() {
    int port = 0;
    EXPECT_EQ(ERROR_SUCCESS, ServicePortRendezvous::read(port));
    return port;
}

// A registry store that cannot be created: its folder would lie below a plain file.
void makeRegistryUnwritable() {
    // A path below a plain file cannot be created by root either, whereas permission bits alone
    // would not stop a test run as root. Both users call this before start, so the first try
    // already fails.
    const std::string blocker = orvane::testing::sandboxDir() + "/registry-blocker";
    orvane::testing::writeFile(blocker, "not a folder");
    orvane::testing::setEnv("ORVANE_REGISTRY_DIR", (blocker + "/registry").c_str());
}

// Ports handed out in order, then random ones.
std::function<int()> portSequence(std::vector<int> ports) {
    // The position is held by pointer because std::function copies its target: all copies of the
    // lambda advance the same counter, so moving or copying the options does not restart the
    // sequence.
    auto next = std::make_shared<size_t>(0);
    return [ports, next] {
        return *next < ports.size() ? ports[(*next)++] : ServicePortRendezvous::drawPort();
    };
}

// There are 65535 - 9999 + 1 = 55537 ports, so the number is reduced modulo 55537 and 9999 is
// added. 55536 gives the last port, 55537 wraps to the first, and 4294967295 leaves 13400 and
// gives 23399. The largest number also shows that the arithmetic does not go through a negative
// int.
TEST(ServicePortRendezvous, PortsFromRandomNumbersStayInRange) {
    const struct {
        unsigned int number;
        int port;
    } cases[] = {{0u, 9999},
                 {1u, 10000},
                 {55536u, 65535},
                 {55537u, 9999},
                 {4294967295u, static_cast<int>(4294967295u % 55537u) + 9999}};
    for (const auto& c : cases) EXPECT_EQ(c.port, ServicePortRendezvous::portFromRandom(c.number));
    // Random draws have no expected value, so only the range is checked. ASSERT ends the loop at
    // the first port outside it.
    for (int i = 0; i < 1000; ++i) {
        const int port = ServicePortRendezvous::drawPort();
        ASSERT_GE(port, 9999);
        ASSERT_LE(port, 65535);
    }
}

TEST(ServicePortRendezvous, PublishesPlainDecimalUtf16TextWithItsNul) {
    for (int port : {9999, 65535, 10240}) {
        ASSERT_EQ(ERROR_SUCCESS, ServicePortRendezvous::publish(port));
        DWORD type = 0;
        const std::vector<BYTE> data = rawPortValue(type);
        EXPECT_EQ(REG_SZ, type);
        // Whole vectors are compared, so a missing terminator or a trailing extra byte fails as
        // well as a wrong digit.
        EXPECT_EQ(win32::regTextData(std::to_wstring(port)), data);
        EXPECT_EQ(port, publishedPort());
    }
}

// The texts are empty, below the range, above it, signed, followed by a letter, and zero-padded.
// The last would be 10000 as a number, so the form of the text counts and not just its value.
TEST(ServicePortRendezvous, ReadRefusesWhatIsNotAPortInRange) {
    for (const wchar_t* text : {L"", L"80", L"65536", L"+10000", L"10000x", L"0010000"}) {
        // Written past publish, which takes an int and could not store these texts.
        // RegCreateKeyExW opens the key if it is there and creates it otherwise, so the test does
        // not depend on an earlier publish.
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS,
                  RegCreateKeyExW(HKEY_CURRENT_USER, ServicePortRendezvous::kKey, 0, nullptr, 0,
                                  KEY_SET_VALUE, nullptr, &key, nullptr));
        const std::vector<BYTE> data = win32::regTextData(text);
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key, ServicePortRendezvous::kValueName, 0, REG_SZ,
                                                data.data(), static_cast<DWORD>(data.size())));
        RegCloseKey(key);
        // 7 lies outside the port range, so finding it unchanged afterwards shows that a refused
        // read leaves the caller's variable alone.
        int port = 7;
        EXPECT_EQ(ERROR_INVALID_DATA, ServicePortRendezvous::read(port)) << text;
        EXPECT_EQ(7, port);
    }
}

TEST(ServicePortRendezvous, StoreIsPrivateToTheUser) {
    // Publishing first makes sure that the store's folder exists before its mode is read.
    ASSERT_EQ(ERROR_SUCCESS, ServicePortRendezvous::publish(12345));
    struct stat info {};
    ASSERT_EQ(0, ::stat(win32::registryHostFolder().c_str(), &info));
    // The mask drops the file type bits and keeps the permissions: all for the owner, none for
    // group and others.
    EXPECT_EQ(0700u, info.st_mode & 0777u);
}

using ServiceStart = ServiceFixture;

TEST_F(ServiceStart, ServesOnThePublishedPortUntilStopped) {
    const int port = startServing();
    EXPECT_GE(port, ServicePortRendezvous::kMinPort);
    EXPECT_LE(port, ServicePortRendezvous::kMaxPort);
    EXPECT_EQ(port, publishedPort());
    {
        // The inner scope closes this connection before the stop, so the test covers a stop with
        // no client attached.
        ServiceClient client(port);
        EXPECT_EQ(kStubStatus, client->getServiceStatus());
    }

    EXPECT_EQ(0, service_->stopService());
    // ServiceClient connects in its constructor, so a closed listener shows up as an exception
    // from the construction itself.
    EXPECT_THROW(ServiceClient{port}, TTransportException);
    EXPECT_EQ(port, publishedPort());  // the value outlives the service
    const std::string log = serviceLog();
    EXPECT_NE(std::string::npos, log.find("stop thrift server in."));
    EXPECT_NE(std::string::npos, log.find("stop thrift server exit."));
}

TEST_F(ServiceStart, TakenPortIsLoggedAndAnotherIsPublishedWithoutPause) {
    // Port 0 lets the system choose a free port. The squatter keeps listening until the test ends,
    // so that port stays taken while the service tries it.
    AddressServerSocket squatter("127.0.0.1:0");
    squatter.listen();
    const int taken = squatter.boundPort();
    ThriftServiceOptions options = stubOptions();
    options.drawPort = portSequence({taken});
    // Far longer than kWait: if a taken port led to the retry pause, the service would not be
    // serving in time and the wait below would fail.
    options.retryPause = std::chrono::hours(1);

    const int port = start(std::move(options)).waitUntilServing(kWait);
    ASSERT_NE(0, port);
    EXPECT_NE(taken, port);
    EXPECT_EQ(port, publishedPort());
    EXPECT_EQ(kStubStatus, ServiceClient(port)->getServiceStatus());
    const std::string log = serviceLog();
    EXPECT_LE(1u, countOccurrences(log, "  ERROR]"));  // a random next port may be taken too
    EXPECT_NE(std::string::npos, log.find("Could not bind"));
}

TEST_F(ServiceStart, FailureOutsideThriftWhileBuildingCountsAsAFailedTry) {
    ThriftServiceOptions options = stubOptions();
    auto makeProcessor = options.makeProcessor;
    // Shared, so that copies of the lambda count the same builds: the first one throws and later
    // ones use the real factory.
    auto builds = std::make_shared<int>(0);
    options.makeProcessor = [makeProcessor, builds] {
        // A std::runtime_error is not a Thrift exception, so a handler for TException alone would
        // miss it, and an exception leaving the thread function would end the process.
        if ((*builds)++ == 0) throw std::runtime_error("no thread for the workers");
        return makeProcessor();
    };

    const int port = start(std::move(options)).waitUntilServing(kWait);
    ASSERT_NE(0, port);
    EXPECT_EQ(kStubStatus, ServiceClient(port)->getServiceStatus());
    EXPECT_NE(std::string::npos, serviceLog().find("no thread for the workers"));
}

TEST_F(ServiceStart, UnwritableRegistryEndsTheThreadAfterFiveLoggedFailures) {
    makeRegistryUnwritable();
    ThriftServiceOptions options = stubOptions();
    // Six ports for five expected tries: a sixth try would draw 10006 and give itself away in the
    // log.
    options.drawPort = portSequence({10001, 10002, 10003, 10004, 10005, 10006});

    ThriftServiceInstance& service = start(std::move(options));
    // The log is read only after the thread has ended, so the count of failures is final.
    ASSERT_TRUE(service.waitUntilServiceThreadEnds(kWait));
    EXPECT_EQ(0, service.waitUntilServing(std::chrono::milliseconds(0)));
    // Stopping a service whose thread ended by itself still succeeds.
    EXPECT_EQ(0, service.stopService());
    const std::string log = serviceLog();
    EXPECT_EQ(5u, countOccurrences(log, "to regist failed."));
    for (int port = 10001; port <= 10005; ++port)
        EXPECT_NE(std::string::npos, log.find("set port " + std::to_string(port) + " to regist"));
    EXPECT_EQ(std::string::npos, log.find("set port 10006"));
    EXPECT_EQ(std::string::npos, log.find("stop thrift server"));  // no server was built
}

TEST_F(ServiceStart, StopDuringThePauseAfterAFailureReturnsAtOnce) {
    makeRegistryUnwritable();
    ThriftServiceOptions options = stubOptions();
    // A stop that waited for the pause to run out would block for an hour.
    options.retryPause = std::chrono::hours(1);
    ThriftServiceInstance& service = start(std::move(options));

    EXPECT_EQ(0, service.stopService());
    // A wait of zero only asks for the present state: the thread must have ended by the time
    // stopService returned.
    EXPECT_TRUE(service.waitUntilServiceThreadEnds(std::chrono::milliseconds(0)));
    // The stop may come before the first try or after it, so none or one failure is right, but a
    // second would mean that the pause was skipped.
    EXPECT_LE(countOccurrences(serviceLog(), "to regist failed."), 1u);
}

TEST_F(ServiceStart, DefaultPauseBetweenFailedTriesIsOneSecond) {
    EXPECT_EQ(std::chrono::milliseconds(1000), ThriftServiceOptions().retryPause);
}

// Covers a stop before any start, a repeated one, and both again after a real run. The start in
// between shows that the early stops leave the instance usable.
TEST_F(ServiceStart, StopWithoutStartOrTwiceReturnsZero) {
    service_ = ThriftServiceInstance::create(stubOptions());
    EXPECT_EQ(0, service_->stopService());
    EXPECT_EQ(0, service_->stopService());

    ASSERT_EQ(0, service_->startService());
    ASSERT_NE(0, service_->waitUntilServing(kWait));
    EXPECT_EQ(0, service_->stopService());
    EXPECT_EQ(0, service_->stopService());
}

TEST_F(ServiceStart, SecondStartIsRefusedUntilAStop) {
    const int first = startServing();
    // The refused start must leave the running server as it was, which the call to the first port
    // then checks.
    EXPECT_EQ(-1, service_->startService());
    EXPECT_EQ(kStubStatus, ServiceClient(first)->getServiceStatus());  // still the first

    EXPECT_EQ(0, service_->stopService());
    ASSERT_EQ(0, service_->startService());
    // The two ports are not compared, since the second start draws again and may get either a new
    // port or the same one.
    const int second = service_->waitUntilServing(kWait);
    ASSERT_NE(0, second);
    EXPECT_EQ(kStubStatus, ServiceClient(second)->getServiceStatus());
}

// A stop may land anywhere in the service thread's start: before the first try, while the
// server is built, before serve() listens or while it accepts. None may hang.
TEST_F(ServiceStart, StopRightAfterStartNeverHangs) {
    // Repeated because thread timing varies, so different rounds can hit different stages of the
    // start. Each round has its own instance and leaves service_ empty, so TearDown has nothing to
    // stop.
    for (int round = 0; round < 25; ++round) {
        auto service = ThriftServiceInstance::create(stubOptions());
        ASSERT_EQ(0, service->startService());
        EXPECT_EQ(0, service->stopService());
        EXPECT_TRUE(service->waitUntilServiceThreadEnds(std::chrono::milliseconds(0)));
    }
}

TEST_F(ServiceStart, StopFromAnotherThreadWhileServing) {
    const int port = startServing();
    // get() waits for the stop to finish, so the connection attempt after it cannot race with the
    // closing listener.
    auto stopped = std::async(std::launch::async, [this] { return service_->stopService(); });
    EXPECT_EQ(0, stopped.get());
    EXPECT_THROW(ServiceClient{port}, TTransportException);
}

TEST_F(ServiceStart, StopDoesNotWaitForIdleConnections) {
    ThriftServiceOptions options = stubOptions();
    options.requestTimeoutMs = 0;  // only the stop can end these connections
    const int port = start(std::move(options)).waitUntilServing(kWait);
    ASSERT_NE(0, port);
    RawConnection idleOne(port);
    idleOne.sendHeaderStart();
    RawConnection idleTwo(port);
    idleTwo.sendHeaderStart();
    RawConnection waiting(port);  // queued behind the two workers
    waiting.sendHeaderStart();

    EXPECT_EQ(0, service_->stopService());
    // An empty text means closed without an answer. A connection left open would make
    // readUntilClosed throw after its receive time-out.
    EXPECT_EQ("", idleOne.readUntilClosed());
    EXPECT_EQ("", idleTwo.readUntilClosed());
}

TEST_F(ServiceStart, DestroyingARunningServiceStopsIt) {
    const int port = startServing();
    // start() keeps the instance only in service_, so this drops the fixture's sole reference.
    // TearDown then finds a null pointer and skips its own stop.
    service_.reset();
    EXPECT_THROW(ServiceClient{port}, TTransportException);
}

}  // namespace
}  // namespace courivo::testing
