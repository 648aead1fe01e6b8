// What the served connections are allowed: only this user's peers, a bounded wait for bytes,
// a bounded message.
#include <gtest/gtest.h>
#include <thrift/transport/TTransportException.h>
#include <unistd.h>

#include <cstdio>
#include <string>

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

TEST_F(ServiceConnections, IdleConnectionsAreDroppedSoTheWorkersServeOthers) {
    ThriftServiceOptions options = stubOptions();
    options.receiveTimeoutMs = 200;
    const int port = start(std::move(options)).waitUntilServing(kWait);
    ASSERT_NE(0, port);

    // Two connections that send one byte of a header and stall take both workers until
    // their time-out. (Connections that send nothing at all the kernel keeps from accept.)
    RawConnection idleOne(port);
    idleOne.sendHeaderStart();
    RawConnection idleTwo(port);
    idleTwo.sendHeaderStart();
    EXPECT_EQ(kStubStatus, ServiceClient(port, 10000)->getServiceStatus());
    EXPECT_EQ("", idleOne.readUntilClosed());
    EXPECT_EQ("", idleTwo.readUntilClosed());
}

TEST(ServiceOptionsDefaults, ConnectionsHaveAReceiveTimeoutAndMessagesABound) {
    const ThriftServiceOptions options;
    EXPECT_GT(options.receiveTimeoutMs, 0);
    EXPECT_EQ(1 << 20, options.maxMessageSize);
}

// A string length word far above the bound, followed by a few bytes: the connection is
// closed at once rather than the server allocating and waiting for the rest.
TEST_F(ServiceConnections, OversizedMessageIsRefusedAndTheServiceGoesOn) {
    ThriftServiceOptions options = stubOptions();
    options.receiveTimeoutMs = 120000;  // a close within the client's wait is the bound's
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
