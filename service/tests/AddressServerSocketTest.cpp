/*
 * Checks how a listening socket gets its address from one host:port text, how bad or taken
 * addresses fail, how an interrupt ends accept, and how a peer check filters connections. Port 0
 * lets the system pick a free port, which boundPort then reports to the clients and second
 * listeners that need it. Thrift's output function is global to the process, so the test that
 * reads its messages replaces it only for its own duration.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thrift/TOutput.h>
#include <thrift/transport/TSocket.h>
#include <thrift/transport/TTransportException.h>

#include <atomic>
#include <future>
#include <string>
#include <vector>

#include "service/AddressServerSocket.h"

namespace {

using apache::thrift::GlobalOutput;
using apache::thrift::transport::TSocket;
using apache::thrift::transport::TTransportException;

// Thrift takes a plain function pointer for its output, so the lambda that fills these lines can
// capture nothing and must reach them through static storage.
std::vector<std::string>& printed() {
    static std::vector<std::string> lines;
    return lines;
}

// Thrift's global output, kept for the test to look at.
class CapturedOutput {
public:
    CapturedOutput() {
        printed().clear();
        GlobalOutput.setOutputFunction([](const char* text) { printed().push_back(text); });
    }
    // Puts back the function Thrift's output starts with, so that later tests do not write into
    // the captured lines.
    ~CapturedOutput() { GlobalOutput.setOutputFunction(apache::thrift::TOutput::errorTimeWrapper); }
};

// Asks the system which IPv4 address was bound, not the socket object. A failed query gives an
// empty text, which matches none of the expected addresses.
std::string boundAddress(THRIFT_SOCKET fd) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return "";
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return text;
}

TEST(AddressServerSocket, TextWithoutColonFailsToParse) {
    CapturedOutput output;
    AddressServerSocket socket("127.0.0.1");
    try {
        socket.listen();
        FAIL() << "listened";
    } catch (const TTransportException& e) {
        EXPECT_EQ(TTransportException::NOT_OPEN, e.getType());
        EXPECT_STREQ("Could not parse ip and port info from string.", e.what());
    }
    ASSERT_EQ(1u, printed().size());
    EXPECT_NE(std::string::npos,
              printed()[0].find("failed to parse ip and port info from string: 127.0.0.1."));
    EXPECT_FALSE(socket.isOpen());
}

TEST(AddressServerSocket, HostBeforeTheColonIsBoundAndAnEmptyOneMeansEveryAddress) {
    const struct {
        const char* text;
        const char* bound;
    } cases[] = {{"127.0.0.1:0", "127.0.0.1"}, {":0", "0.0.0.0"}, {":", "0.0.0.0"}};
    for (const auto& c : cases) {
        AddressServerSocket socket(c.text);
        socket.listen();
        EXPECT_NE(0, socket.boundPort()) << c.text;
        EXPECT_EQ(c.bound, boundAddress(socket.getSocketFD())) << c.text;
        TSocket client("127.0.0.1", socket.boundPort());
        EXPECT_NO_THROW(client.open()) << c.text;
    }
}

TEST(AddressServerSocket, PortTextIsReadLikeAtoi) {
    AddressServerSocket probe("127.0.0.1:0");
    probe.listen();
    const int port = probe.boundPort();
    // Frees the port so that the next socket can bind the same number, this time with junk behind
    // it.
    probe.close();
    AddressServerSocket socket("127.0.0.1:" + std::to_string(port) + "junk");
    socket.listen();
    EXPECT_EQ(port, socket.boundPort());

    AddressServerSocket huge("127.0.0.1:99999999999999999999");
    EXPECT_THROW(huge.listen(), TTransportException);  // refused as a port, not wrapped
}

TEST(AddressServerSocket, TakenPortFailsToBind) {
    AddressServerSocket first("127.0.0.1:0");
    first.listen();
    AddressServerSocket second("127.0.0.1:" + std::to_string(first.boundPort()));
    try {
        second.listen();
        FAIL() << "bound twice";
    } catch (const TTransportException& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("Could not bind"));
    }
}

// An interrupt that comes before listen must be remembered: were it lost, accept would wait for a
// client that never comes and the test would hang.
TEST(AddressServerSocket, InterruptBeforeOrAfterListenEndsAccept) {
    for (bool beforeListen : {true, false}) {
        AddressServerSocket socket("127.0.0.1:0");
        if (beforeListen) socket.interrupt();
        socket.listen();
        if (!beforeListen) socket.interrupt();
        try {
            socket.accept();
            FAIL() << "accepted";
        } catch (const TTransportException& e) {
            EXPECT_EQ(TTransportException::INTERRUPTED, e.getType()) << beforeListen;
        }
    }
}

TEST(AddressServerSocket, RefusedPeersAreClosedAndAcceptWaitsForTheNext) {
    // Both values are atomic because the check runs inside accept on the async thread while the
    // test thread reads and changes them.
    std::atomic<bool> refusing{true};
    std::atomic<int> seen{0};
    AddressServerSocket socket("127.0.0.1:0", [&](THRIFT_SOCKET) {
        ++seen;
        return !refusing.load();
    });
    socket.listen();
    // A single accept call has to span both clients: it drops the first and returns only with the
    // second.
    auto accepted = std::async(std::launch::async, [&socket] { return socket.accept(); });

    // Each client writes first: Thrift's server socket defers accepting silent connections.
    TSocket refused("127.0.0.1", socket.boundPort());
    refused.open();
    refused.write(reinterpret_cast<const uint8_t*>("r"), 1);
    uint8_t byte = 0;
    EXPECT_EQ(0u, refused.read(&byte, 1));  // closed by the server unread
    EXPECT_EQ(1, seen.load());

    // Changed only after the read of 0 bytes has shown the first client closed, so that client was
    // certainly judged while refusing was still true.
    refusing = false;
    TSocket kept("127.0.0.1", socket.boundPort());
    kept.open();
    kept.write(reinterpret_cast<const uint8_t*>("k"), 1);
    std::shared_ptr<apache::thrift::transport::TTransport> connection = accepted.get();
    EXPECT_EQ(2, seen.load());
    EXPECT_EQ(1u, connection->read(&byte, 1));
    EXPECT_EQ('k', byte);
}

}  // namespace
