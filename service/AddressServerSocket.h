#pragma once
// Thrift's server socket bound from an address text "ip:port": the host before the first
// ':' (empty = every local address), the port as the leading decimal number after it
// (0 when there is none). Everything else is Thrift's TServerSocket, which this wraps and
// builds at listen(): resolution, SO_LINGER off, TCP_NODELAY, backlog 1024, one bind, and
// its exception texts. An empty text listens like a TServerSocket on port 0.
//
// Each accepted connection is first shown to the peer filter, before any byte of it is
// read; a refused one is closed and accept() waits for the next.
//
// interrupt() may come from another thread at any time, also before listen(): the next
// accept() then throws TTransportException INTERRUPTED, so a stop that races with the
// start of serve() cannot be lost.
#include <thrift/transport/TServerSocket.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

class AddressServerSocket : public apache::thrift::transport::TServerTransport {
public:
    // True keeps the connection of that socket; null keeps every connection.
    using PeerFilter = std::function<bool(THRIFT_SOCKET socket)>;

    explicit AddressServerSocket(const std::string& address, PeerFilter acceptPeer = nullptr);
    ~AddressServerSocket() override;

    // Receive time-out of accepted connections in ms; 0 waits for ever. Before listen().
    void setRecvTimeout(int milliseconds);

    // Throws TTransportException NOT_OPEN "Could not parse ip and port info from string."
    // for a text without ':', else what TServerSocket::listen throws.
    void listen() override;
    void interrupt() override;
    void interruptChildren() override;
    void close() override;
    bool isOpen() const override;
    THRIFT_SOCKET getSocketFD() override;

    // The port the socket is bound to; 0 before listen().
    int boundPort() const;

protected:
    std::shared_ptr<apache::thrift::transport::TTransport> acceptImpl() override;

private:
    std::shared_ptr<apache::thrift::transport::TServerSocket> makeSocket();
    std::shared_ptr<apache::thrift::transport::TServerSocket> listeningSocket();

    const std::string address_;
    const PeerFilter acceptPeer_;
    int recvTimeout_ = 0;

    mutable std::mutex mutex_;
    std::shared_ptr<apache::thrift::transport::TServerSocket> socket_;
    bool interrupted_ = false;
};
