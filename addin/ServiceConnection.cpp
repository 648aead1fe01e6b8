/*
 * Each call through run is one round trip on a connection of its own: read the port, open, check
 * who owns the other end, call, close. The client, protocol and buffered transport are layered
 * over one socket object, which holds the port and the time-outs and outlasts any rebuild of the
 * layers above it. One mutex covers a whole call, and setTimeouts takes it too, so time-outs do
 * not change in the middle of a call.
 */
#include "addin/ServiceConnection.h"

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>
#include <thrift/transport/TSocket.h>

#include <sstream>

#include "foundation/RegistryValues.h"
#include "platform/win32/SocketOwner.h"

namespace Orvane {

using apache::thrift::TException;
using apache::thrift::protocol::TBinaryProtocol;
using apache::thrift::transport::TBufferedTransport;
using apache::thrift::transport::TSocket;

namespace {
const char kLoopback[] = "127.0.0.1";
}

ServiceConnection::ServiceConnection()
    : socket_(std::make_shared<TSocket>(kLoopback, 0)),
      transport_(std::make_shared<TBufferedTransport>(socket_)),
      // No size limits, strict read off, strict write on.
      protocol_(std::make_shared<TBinaryProtocol>(transport_, 0, 0, false, true)),
      client_(std::make_shared<OrvaneThriftService::ThriftServiceClient>(protocol_)) {
    setTimeouts(ServiceTimeouts());
}

// The socket is kept, so its time-outs stay; only the layers that may hold bytes of a broken call
// are replaced.
void ServiceConnection::rebuildBuffers() {
    transport_ = std::make_shared<TBufferedTransport>(socket_);
    protocol_ = std::make_shared<TBinaryProtocol>(transport_, 0, 0, false, true);
    client_ = std::make_shared<OrvaneThriftService::ThriftServiceClient>(protocol_);
}

ServiceConnection::~ServiceConnection() {
    client_.reset();
    protocol_.reset();
    transport_.reset();
    socket_.reset();
}

void ServiceConnection::setTimeouts(const ServiceTimeouts& timeouts) {
    std::lock_guard<std::mutex> lock(mutex_);
    socket_->setConnTimeout(timeouts.connectMs);
    socket_->setSendTimeout(timeouts.sendMs);
    socket_->setRecvTimeout(timeouts.receiveMs);
}

int ServiceConnection::parsePortText(const std::wstring& text) {
    std::wistringstream stream(text);
    int port = 0;
    stream >> port;
    // Text without leading digits, or a number too large for int, fails the read and gives 0;
    // "9090x" gives 9090.
    return stream.fail() ? 0 : port;
}

// Takes no lock, because run already holds the mutex, which is not recursive.
int ServiceConnection::connectService() {
    std::wstring portText = L"0";
    LONG status = readRegString(HKEY_CURRENT_USER, kServicePortKey, kServicePortValue, portText);
    if (status != 0) return status;
    try {
        socket_->setPort(parsePortText(portText));
        transport_->open();
        // Counted before the owner check, so a refused peer counts as an opened connection too.
        ++opened_;
    } catch (const TException&) {
        return -1;
    }
    if (win32::tcpPeerOwner(socket_->getSocketFD()) != win32::PeerOwner::SameUser) {
        disconnectService();
        return -1;
    }
    return 0;
}

int ServiceConnection::disconnectService() {
    try {
        transport_->close();
    } catch (const TException&) {
        return -1;
    }
    return 0;
}

bool ServiceConnection::run(const Call& call) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (connectService() != 0) return false;
    bool through = true;
    try {
        call(*client_);
    } catch (const TException&) {
        through = false;
    }
    disconnectService();
    // A call cut short may leave unread bytes in the read buffer; the next call must not
    // take them for its answer.
    if (!through) rebuildBuffers();
    return through;
}

}  // namespace Orvane
