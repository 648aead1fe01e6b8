#include "service/AddressServerSocket.h"

#include <thrift/TOutput.h>
#include <thrift/transport/TSocket.h>
#include <thrift/transport/TTransportException.h>

#include <climits>
#include <cstdlib>

using apache::thrift::GlobalOutput;
using apache::thrift::transport::TServerSocket;
using apache::thrift::transport::TSocket;
using apache::thrift::transport::TTransport;
using apache::thrift::transport::TTransportException;

namespace {

// Like atoi, without its undefined overflow: out-of-range numbers saturate, and the
// server socket then refuses them as an invalid port.
int leadingNumber(const std::string& text) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

AddressServerSocket::AddressServerSocket(const std::string& address, PeerFilter acceptPeer)
    : address_(address), acceptPeer_(std::move(acceptPeer)) {}

AddressServerSocket::~AddressServerSocket() = default;

void AddressServerSocket::setRecvTimeout(int milliseconds) { recvTimeout_ = milliseconds; }

std::shared_ptr<TServerSocket> AddressServerSocket::makeSocket() {
    if (address_.empty()) return std::make_shared<TServerSocket>(0);
    const size_t colon = address_.find(':');
    if (colon == std::string::npos) {
        GlobalOutput.printf("failed to parse ip and port info from string: %s.", address_.c_str());
        close();
        throw TTransportException(TTransportException::NOT_OPEN,
                                  "Could not parse ip and port info from string.");
    }
    return std::make_shared<TServerSocket>(address_.substr(0, colon),
                                           leadingNumber(address_.substr(colon + 1)));
}

void AddressServerSocket::listen() {
    std::shared_ptr<TServerSocket> socket = makeSocket();
    socket->setRecvTimeout(recvTimeout_);
    socket->listen();
    std::lock_guard<std::mutex> lock(mutex_);
    socket_ = socket;
    if (interrupted_) socket_->interrupt();
}

std::shared_ptr<TServerSocket> AddressServerSocket::listeningSocket() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (interrupted_) throw TTransportException(TTransportException::INTERRUPTED, "Interrupted");
    if (!socket_) {
        throw TTransportException(TTransportException::NOT_OPEN,
                                  "AddressServerSocket not listening");
    }
    return socket_;
}

std::shared_ptr<TTransport> AddressServerSocket::acceptImpl() {
    for (;;) {
        std::shared_ptr<TTransport> client = listeningSocket()->accept();
        auto socket = std::dynamic_pointer_cast<TSocket>(client);
        if (!acceptPeer_ || (socket && acceptPeer_(socket->getSocketFD()))) return client;
        client->close();
    }
}

void AddressServerSocket::interrupt() {
    std::lock_guard<std::mutex> lock(mutex_);
    interrupted_ = true;
    if (socket_) socket_->interrupt();
}

void AddressServerSocket::interruptChildren() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (socket_) socket_->interruptChildren();
}

void AddressServerSocket::close() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (socket_) socket_->close();
}

bool AddressServerSocket::isOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return socket_ && socket_->isOpen();
}

THRIFT_SOCKET AddressServerSocket::getSocketFD() {
    std::lock_guard<std::mutex> lock(mutex_);
    return socket_ ? socket_->getSocketFD() : THRIFT_INVALID_SOCKET;
}

int AddressServerSocket::boundPort() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return socket_ ? socket_->getPort() : 0;
}
