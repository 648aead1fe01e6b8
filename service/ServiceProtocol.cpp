#include "service/ServiceProtocol.h"

#include <thrift/protocol/TBinaryProtocol.h>

using apache::thrift::protocol::TBinaryProtocol;
using apache::thrift::protocol::TList;
using apache::thrift::protocol::TMap;
using apache::thrift::protocol::TProtocol;
using apache::thrift::protocol::TSet;
using apache::thrift::transport::TTransport;

namespace {

// Thrift checks a container's count against the message budget as count times element
// size in int, which overflows for counts near 2^31 and lets the count through; here the
// product is taken in 64 bits.
class ServiceBinaryProtocol : public TBinaryProtocol {
public:
    using TBinaryProtocol::TBinaryProtocol;

    void checkReadBytesAvailable(TSet& set) override {
        checkElements(set.size_, getMinSerializedSize(set.elemType_));
    }
    void checkReadBytesAvailable(TList& list) override {
        checkElements(list.size_, getMinSerializedSize(list.elemType_));
    }
    void checkReadBytesAvailable(TMap& map) override {
        checkElements(map.size_,
                      getMinSerializedSize(map.keyType_) + getMinSerializedSize(map.valueType_));
    }

private:
    void checkElements(int64_t count, int64_t elementSize) {
        static_assert(sizeof(long) >= sizeof(int64_t), "the transport check takes a long");
        trans_->checkReadBytesAvailable(static_cast<long>(count * elementSize));
    }
};

class ServiceProtocolFactory : public apache::thrift::protocol::TProtocolFactory {
public:
    std::shared_ptr<TProtocol> getProtocol(std::shared_ptr<TTransport> transport) override {
        constexpr int32_t kNoStringLimit = 0;
        constexpr int32_t kNoContainerLimit = 0;
        constexpr bool kStrictRead = false;
        constexpr bool kStrictWrite = true;
        return std::make_shared<ServiceBinaryProtocol>(
            std::move(transport), kNoStringLimit, kNoContainerLimit, kStrictRead, kStrictWrite);
    }
};

}  // namespace

std::shared_ptr<apache::thrift::protocol::TProtocolFactory> makeServiceProtocolFactory() {
    return std::make_shared<ServiceProtocolFactory>();
}
