// What the served connections are allowed: only this user's peers, a bounded time for each
// request, a bounded number of connections, a bounded message.
#include <gtest/gtest.h>
#include <thrift/transport/TTransportException.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/SocketOwner.h"
#include "service/tests/ServiceFixture.h"

namespace courivo::testing {
namespace {

using apache::thrift::transport::TTransportException;

class ServiceConnections : public ServiceFixture {
protected:
    void TearDown() override {
        win32::resetPeerOwnerLookup();
        ServiceFixture::TearDown();
    }
};

TEST_F(ServiceConnections, PeerOfAnotherUserIsClosedUnreadAndTheNextIsServed) {
    const int port = startServing();
    win32::setPeerOwnerLookup([](int) { return win32::PeerOwner::OtherUser; });
    RawConnection other(port);
    other.send(callBytes("getServiceStatus"));
    EXPECT_EQ("", other.readUntilClosed());
    EXPECT_EQ(0, handler_->calls.load());
    EXPECT_NE(std::string::npos, serviceLog().find("refused a connection of another user."));

    win32::setPeerOwnerLookup([](int) { return win32::PeerOwner::Unknown; });
    RawConnection unknown(port);
    unknown.send(callBytes("getServiceStatus"));
    EXPECT_EQ("", unknown.readUntilClosed());

    win32::resetPeerOwnerLookup();
    EXPECT_EQ(kStubStatus, ServiceClient(port)->getServiceStatus());
    EXPECT_EQ(1, handler_->calls.load());
}

// The client of another uid, from the real TCP table: needs root to switch users.
std::string runClientAs(const std::string& switchUser, int port) {
    const std::string script =
        "import socket,sys\n"
        "s=socket.create_connection(('127.0.0.1',int(sys.argv[1])))\n"
        "s.settimeout(10)\n"
        "s.sendall(bytes.fromhex(sys.argv[2]))\n"
        "got=b''\n"
        "while True:\n"
        "  b=s.recv(4096)\n"
        "  if not b: break\n"
        "  got+=b\n"
        "  if len(got)>=4: break\n"
        "print('answered' if got else 'closed')\n";
    std::string hex;
    for (unsigned char c : callBytes("getServiceStatus")) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", c);
        hex += pair;
    }
    const std::string command = switchUser + " /usr/bin/python3 -c \"" + script + "\" " +
                                std::to_string(port) + " " + hex + " 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return "popen failed";
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    ::pclose(pipe);
    return output;
}

TEST_F(ServiceConnections, ClientRunningAsAnotherUidIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a client as another user";
    if (::access("/usr/bin/setpriv", X_OK) != 0 || ::access("/usr/bin/python3", X_OK) != 0)
        GTEST_SKIP() << "needs setpriv and /usr/bin/python3";
    const int port = startServing();

    EXPECT_EQ("closed\n", runClientAs("setpriv --reuid=65534 --regid=65534 --clear-groups", port));
    EXPECT_EQ(0, handler_->calls.load());
    // The same client as this user is answered, so the refusal was the peer check.
    EXPECT_EQ("answered\n", runClientAs("", port));
    EXPECT_EQ(1, handler_->calls.load());
}

// Connections that are idle, send half a header or trickle a large message never hold a
// worker, so a prompt call is answered at once although none of them has timed out.
TEST_F(ServiceConnections, IdleAndSlowConnectionsCannotStarveAPromptCall) {
    ThriftServiceOptions options = stubOptions();
    options.requestTimeoutMs = 120000;
    const int port = start(std::move(options)).waitUntilServing(kWait);
    ASSERT_NE(0, port);

    std::vector<std::unique_ptr<RawConnection>> stalled;
    for (int i = 0; i < 10; ++i) {
        stalled.push_back(std::make_unique<RawConnection>(port));
        stalled.back()->sendHeaderStart();
    }
    for (int i = 0; i < 2; ++i) {
        stalled.push_back(std::make_unique<RawConnection>(port));
        stalled.back()->send(callHeader("listLocalDir") + std::string("\x0b\x00\x01", 3) +
                             std::string("\x00\x08\x00\x00", 4) + std::string(1000, 'a'));
    }
    for (int call = 0; call < 3; ++call) {
        EXPECT_EQ(kStubStatus, ServiceClient(port, 5000)->getServiceStatus());
    }
}

// The time-out bounds the whole request, not each read: a client that sends a byte now
// and then is closed once the request's time is up.
TEST_F(ServiceConnections, ARequestTricklingInIsClosedAtItsTimeOut) {
    ThriftServiceOptions options = stubOptions();
    options.requestTimeoutMs = 300;
    const int port = start(std::move(options)).waitUntilServing(kWait);
    ASSERT_NE(0, port);

    RawConnection slow(port);
    const std::string request =
        callHeader("listLocalDir") + std::string("\x0b\x00\x01\x00\x00\x10\x00", 7);
    bool closed = false;
    for (size_t at = 0; at < request.size() && !closed; ++at) {
        try {
            slow.send(request.substr(at, 1));
        } catch (const TTransportException&) {
            closed = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(closed) << "a byte every 100 ms kept the connection for "
                        << request.size() * 100 << " ms";
}

// After an answer the connection has the time-out again for its next request.
TEST_F(ServiceConnections, AfterAnAnswerAnIdleConnectionIsClosedAtItsTimeOut) {
    ThriftServiceOptions options = stubOptions();
    options.requestTimeoutMs = 200;
    const int port = start(std::move(options)).waitUntilServing(kWait);
    ASSERT_NE(0, port);

    RawConnection client(port);
    client.send(callBytes("getServiceStatus") + callBytes("getServiceStatus"));
    const std::string answers = client.readUntilClosed();
    EXPECT_EQ(2u, countOccurrences(answers, "getServiceStatus")) << "both requests of one write";
    EXPECT_EQ(2, handler_->calls.load());
}

TEST_F(ServiceConnections, BeyondTheConnectionBoundTheLongestWaitingGiveWay) {
    ThriftServiceOptions options = stubOptions();
    options.requestTimeoutMs = 120000;
    options.maxConnections = 3;
    const int port = start(std::move(options)).waitUntilServing(kWait);
    ASSERT_NE(0, port);

    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 5; ++i) {
        idle.push_back(std::make_unique<RawConnection>(port));
        idle.back()->sendHeaderStart();
    }
    EXPECT_EQ(kStubStatus, ServiceClient(port, 5000)->getServiceStatus());
    EXPECT_EQ("", idle.front()->readUntilClosed());
}

TEST(ServiceOptionsDefaults, RequestsHaveATimeOutAndMessagesABound) {
    const ThriftServiceOptions options;
    EXPECT_EQ(10000, options.requestTimeoutMs);
    EXPECT_EQ(64u, options.maxConnections);
    EXPECT_EQ(1 << 20, options.maxMessageSize);
}

// A string length word far above the bound, followed by a few bytes: the connection is
// closed at once rather than the server allocating and waiting for the rest.
TEST_F(ServiceConnections, OversizedMessageIsRefusedAndTheServiceGoesOn) {
    ThriftServiceOptions options = stubOptions();
    options.requestTimeoutMs = 120000;  // a close within the client's wait is the bound's
    const int port = start(std::move(options)).waitUntilServing(kWait);
    ASSERT_NE(0, port);

    std::string request = callHeader("listLocalDir");
    request += std::string("\x0b\x00\x01", 3);  // field 1, string
    request += std::string("\x7f\xff\xff\xf0", 4);
    request += "C:\\";
    RawConnection big(port, 10000);
    big.send(request);
    std::string answer;
    EXPECT_NO_THROW(answer = big.readUntilClosed());
    EXPECT_EQ("", answer);

    EXPECT_EQ(kStubStatus, ServiceClient(port)->getServiceStatus());
}

TEST_F(ServiceConnections, MessagesUnderTheBoundFollowOneAnotherOnAConnection) {
    const int port = startServing();
    ServiceClient client(port);
    const std::string path(ThriftServiceOptions::kMaxMessageSize - 1024, 'a');
    for (int i = 0; i < 3; ++i) {
        std::vector<OrvaneThriftService::File_Node> nodes;
        client->listLocalDir(nodes, path);
        EXPECT_TRUE(nodes.empty());
    }
    EXPECT_EQ(kStubStatus, client->getServiceStatus());
}

}  // namespace
}  // namespace courivo::testing
