#include "service/ServiceProtocol.h"

#include <thrift/protocol/TBinaryProtocol.h>

std::shared_ptr<apache::thrift::protocol::TProtocolFactory> makeServiceProtocolFactory() {
    constexpr int32_t kNoStringLimit = 0;
    constexpr int32_t kNoContainerLimit = 0;
    constexpr bool kStrictRead = false;
    constexpr bool kStrictWrite = true;
    return std::make_shared<apache::thrift::protocol::TBinaryProtocolFactory>(
        kNoStringLimit, kNoContainerLimit, kStrictRead, kStrictWrite);
}
