#pragma once
// The service's buffered transport, with a bound on what one incoming message may make the
// protocol allocate. Thrift's binary protocol sizes a string from its length word before
// any of its bytes arrive, so an unchecked length lets a client make the server allocate up
// to 2 GiB per string. Here every string longer than what is already buffered is counted
// against the message budget (TConfiguration's maximum message size) before it is
// allocated, lists are checked against it by the protocol, and the budget is renewed when
// a message has been read (readEnd), so a long-lived connection is not cut off.
// Going over the budget throws TTransportException END_OF_FILE "MaxMessageSize reached",
// which ends the connection without an answer.
//
// Not thread-safe, like every Thrift transport: one connection, one worker.
#include <thrift/TConfiguration.h>
#include <thrift/transport/TBufferTransports.h>

#include <memory>

class BoundedBufferedTransport : public apache::thrift::transport::TBufferedTransport {
public:
    BoundedBufferedTransport(std::shared_ptr<apache::thrift::transport::TTransport> transport,
                             int maxMessageSize);

    const uint8_t* borrowSlow(uint8_t* buf, uint32_t* len) override;
    uint32_t readEnd() override;

private:
    uint64_t allocated_ = 0;  // bytes of unborrowed strings of this message
};

class BoundedBufferedTransportFactory : public apache::thrift::transport::TTransportFactory {
public:
    explicit BoundedBufferedTransportFactory(int maxMessageSize)
        : maxMessageSize_(maxMessageSize) {}

    std::shared_ptr<apache::thrift::transport::TTransport> getTransport(
        std::shared_ptr<apache::thrift::transport::TTransport> transport) override;

private:
    int maxMessageSize_;
};
