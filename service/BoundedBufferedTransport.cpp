#include "service/BoundedBufferedTransport.h"

#include <thrift/transport/TTransportException.h>

using apache::thrift::TConfiguration;
using apache::thrift::transport::TTransport;
using apache::thrift::transport::TTransportException;

BoundedBufferedTransport::BoundedBufferedTransport(std::shared_ptr<TTransport> transport,
                                                   int maxMessageSize)
    : TBufferedTransport(std::move(transport), std::make_shared<TConfiguration>(maxMessageSize)) {}

const uint8_t* BoundedBufferedTransport::borrowSlow(uint8_t* buf, uint32_t* len) {
    const uint32_t wanted = *len;
    const uint8_t* borrowed = TBufferedTransport::borrowSlow(buf, len);
    // Not borrowed: the caller now allocates all of it and reads it with readAll, which
    // Thrift does not count, so it is counted here, before the allocation.
    if (borrowed == nullptr) {
        if (wanted > static_cast<uint64_t>(getMaxMessageSize()) - allocated_)
            throw TTransportException(TTransportException::END_OF_FILE, "MaxMessageSize reached");
        allocated_ += wanted;
    }
    return borrowed;
}

uint32_t BoundedBufferedTransport::readEnd() {
    resetConsumedMessageSize();
    allocated_ = 0;
    return TBufferedTransport::readEnd();
}

std::shared_ptr<TTransport> BoundedBufferedTransportFactory::getTransport(
    std::shared_ptr<TTransport> transport) {
    return std::make_shared<BoundedBufferedTransport>(std::move(transport), maxMessageSize_);
}
