#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/win32/SocketOwner.h"

namespace {

using win32::findTcpSocketOwner;
using win32::PeerOwner;
using win32::TcpEndpoint;

constexpr uint32_t kLoopback = 0x0100007F;  // 127.0.0.1 as the table prints it here

const char kHeading[] =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  "
    "timeout inode\n";

std::string entry(const char* local, const char* remote, const char* state, const char* uid) {
    return std::string("   0: ") + local + " " + remote + " " + state +
           " 00000000:00000000 00:00000000 00000000 " + uid + "        0 4242 1 0 20 4 30 10 -1\n";
}

TEST(SocketOwnerTable, FindsTheEntryWithBothEndPointsAndSkipsOthers) {
    const std::string table =
        std::string(kHeading) + entry("0100007F:270F", "00000000:0000", "0A", "1000") +  // listener
        entry("0100007F:D431", "0100007F:270F", "06", "0") +                             // remnant
        "garbage line\n" + entry("0100007F:D431", "0100007F:270F", "01", "1001") +
        entry("0100007F:270F", "0100007F:D431", "01", "1000");
    struct Case {
        TcpEndpoint local;
        TcpEndpoint remote;
        bool found;
        uint32_t uid;
    };
    const Case cases[] = {
        {{kLoopback, 0xD431}, {kLoopback, 0x270F}, true, 1001},  // the client's end
        {{kLoopback, 0x270F}, {kLoopback, 0xD431}, true, 1000},  // the server's end
        {{kLoopback, 0xD432}, {kLoopback, 0x270F}, false, 0},    // another port
        {{0x0200007F, 0xD431}, {kLoopback, 0x270F}, false, 0},   // another address
    };
    for (const Case& c : cases) {
        uint32_t uid = 0;
        EXPECT_EQ(c.found, findTcpSocketOwner(table, c.local, c.remote, uid)) << c.local.port;
        if (c.found) {
            EXPECT_EQ(c.uid, uid);
        }
    }
}

TEST(SocketOwnerTable, OnlyATimeWaitRemnantIsNoOwner) {
    const std::string table =
        std::string(kHeading) + entry("0100007F:D431", "0100007F:270F", "06", "0");
    uint32_t uid = 7;
    EXPECT_FALSE(findTcpSocketOwner(table, {kLoopback, 0xD431}, {kLoopback, 0x270F}, uid));
}

// A loopback connection inside this process: both ends are this user's.
class LoopbackConnection : public ::testing::Test {
protected:
    void SetUp() override {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(listener_, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(0, ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address));
        ASSERT_EQ(0, ::listen(listener_, 1));
        socklen_t size = sizeof address;
        ASSERT_EQ(0, ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size));
        client_ = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_EQ(0, ::connect(client_, reinterpret_cast<sockaddr*>(&address), sizeof address));
        accepted_ = ::accept(listener_, nullptr, nullptr);
        ASSERT_GE(accepted_, 0);
    }
    void TearDown() override {
        for (int fd : {accepted_, client_, listener_})
            if (fd >= 0) ::close(fd);
        win32::resetPeerOwnerLookup();
    }

    int listener_ = -1;
    int client_ = -1;
    int accepted_ = -1;
};

TEST_F(LoopbackConnection, PeerOfOwnConnectionIsSameUserByEitherLookup) {
    for (auto lookup : {win32::OwnerLookup::KernelQuery, win32::OwnerLookup::TextTable}) {
        EXPECT_EQ(PeerOwner::SameUser, win32::tcpPeerOwner(accepted_, lookup));
        EXPECT_EQ(PeerOwner::SameUser, win32::tcpPeerOwner(client_, lookup));
    }
}

TEST_F(LoopbackConnection, ListenerPipeAndClosedDescriptorHaveNoPeer) {
    int pipeFds[2];
    ASSERT_EQ(0, ::pipe(pipeFds));
    EXPECT_EQ(PeerOwner::Unknown, win32::tcpPeerOwner(listener_));
    EXPECT_EQ(PeerOwner::Unknown, win32::tcpPeerOwner(pipeFds[0]));
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    EXPECT_EQ(PeerOwner::Unknown, win32::tcpPeerOwner(pipeFds[0]));
}

TEST_F(LoopbackConnection, HookReplacesTheLookupUntilReset) {
    win32::setPeerOwnerLookup([](int) { return PeerOwner::OtherUser; });
    EXPECT_EQ(PeerOwner::OtherUser, win32::tcpPeerOwner(accepted_));
    win32::resetPeerOwnerLookup();
    EXPECT_EQ(PeerOwner::SameUser, win32::tcpPeerOwner(accepted_));
}

}  // namespace
