#include "service/ServiceProtocol.h"

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/protocol/TProtocolException.h>

using apache::thrift::protocol::TBinaryProtocol;
using apache::thrift::protocol::TList;
using apache::thrift::protocol::TMap;
using apache::thrift::protocol::TProtocol;
using apache::thrift::protocol::TSet;
using apache::thrift::transport::TTransport;

namespace {

// Thrift checks a container's count against the message budget as count times element
// size in int, which overflows for counts near 2^31 and lets the count through, and counts
// a struct as 0 bytes; here the product is taken in 64 bits over the true least sizes.
class ServiceBinaryProtocol : public TBinaryProtocol {
public:
    using TBinaryProtocol::TBinaryProtocol;

    void checkReadBytesAvailable(TSet& set) override {
        checkElements(set.size_, elementSize(set.elemType_));
    }
    void checkReadBytesAvailable(TList& list) override {
        checkElements(list.size_, elementSize(list.elemType_));
    }
    void checkReadBytesAvailable(TMap& map) override {
        checkElements(map.size_, elementSize(map.keyType_) + elementSize(map.valueType_));
    }

private:
    static int64_t elementSize(apache::thrift::protocol::TType type) {
        const int size = minimumWireSize(type);
        if (size == 0) {
            throw apache::thrift::protocol::TProtocolException(
                apache::thrift::protocol::TProtocolException::UNKNOWN, "unrecognized type code");
        }
        return size;
    }

    void checkElements(int64_t count, int64_t size) {
        static_assert(sizeof(long) >= sizeof(int64_t), "the transport check takes a long");
        trans_->checkReadBytesAvailable(static_cast<long>(count * size));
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

int minimumWireSize(apache::thrift::protocol::TType type) {
    using namespace apache::thrift::protocol;
    switch (type) {
        case T_BOOL:
        case T_BYTE:
            return 1;
        case T_I16:
            return 2;
        case T_I32:
            return 4;
        case T_I64:
        case T_DOUBLE:
            return 8;
        case T_STRING:
            return 4;
        case T_STRUCT:
            return 1;
        case T_MAP:
            return 6;
        case T_SET:
        case T_LIST:
            return 5;
        default:
            return 0;
    }
}

std::shared_ptr<apache::thrift::protocol::TProtocolFactory> makeServiceProtocolFactory() {
    return std::make_shared<ServiceProtocolFactory>();
}
