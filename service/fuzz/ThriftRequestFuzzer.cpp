// Fuzz target of the service's request reading: any bytes as what one connection sends.
// They take the server's own path: the request gate's scanner finds each whole request,
// which is answered through the bounded transport and protocol as a worker answers it.
// Nothing may read outside the bytes, allocate past the message bound or escape with
// anything but Thrift's own errors, which end the connection.
#include <thrift/Thrift.h>
#include <thrift/transport/TBufferTransports.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "ThriftService.h"
#include "service/RequestScanner.h"
#include "service/ServiceProtocol.h"
#include "service/ServiceServer.h"
#include "service/ThriftServiceInstance.h"

using apache::thrift::transport::TMemoryBuffer;

namespace {
void ignoreDiagnostic(const char*) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    apache::thrift::GlobalOutput.setOutputFunction(ignoreDiagnostic);
    auto factory = makeServiceProtocolFactory();
    OrvaneThriftService::ThriftServiceProcessor processor(
        std::make_shared<OrvaneThriftService::ThriftServiceNull>());
    RequestScanner scanner(ThriftServiceOptions::kMaxMessageSize);
    size_t offset = 0;
    // Each answered request consumes bytes, so the end of the input ends the loop.
    while (offset < size &&
           scanner.scan(data + offset, size - offset) == RequestScanner::Result::Complete) {
        const size_t request = scanner.requestSize();
        if (!answerRequest(processor, *factory, data + offset, request,
                           std::make_shared<TMemoryBuffer>(),
                           ThriftServiceOptions::kMaxMessageSize))
            break;
        offset += request;
        scanner.reset();
    }
    return 0;
}
