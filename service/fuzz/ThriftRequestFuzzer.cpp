// Fuzz target of the service's request reading: any bytes as what one connection sends.
// The processor must answer or refuse every message without reading outside the bytes or
// escaping with anything but Thrift's own errors, which end the connection. The bytes go
// through the server's own bounded transport and protocol, so a huge length is refused
// as the server refuses it instead of ending the run.
#include <thrift/Thrift.h>
#include <thrift/transport/TBufferTransports.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "ThriftService.h"
#include "service/BoundedBufferedTransport.h"
#include "service/ServiceProtocol.h"
#include "service/ThriftServiceInstance.h"

using apache::thrift::transport::TMemoryBuffer;

namespace {
void ignoreDiagnostic(const char*) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    apache::thrift::GlobalOutput.setOutputFunction(ignoreDiagnostic);
    auto incoming = std::make_shared<TMemoryBuffer>(
        const_cast<uint8_t*>(data), static_cast<uint32_t>(size), TMemoryBuffer::COPY);
    auto factory = makeServiceProtocolFactory();
    auto in = factory->getProtocol(std::make_shared<BoundedBufferedTransport>(
        incoming, ThriftServiceOptions::kMaxMessageSize));
    auto out = factory->getProtocol(std::make_shared<TMemoryBuffer>());
    OrvaneThriftService::ThriftServiceProcessor processor(
        std::make_shared<OrvaneThriftService::ThriftServiceNull>());
    try {
        // Every answered message consumes bytes, so the end of the input ends the loop.
        while (processor.process(in, out, nullptr)) {
        }
    } catch (const apache::thrift::TException&) {
    }
    return 0;
}
