#include "service/export/CourivoExports.h"

#include <memory>

#include "ThriftService.h"
#include "service/ThriftServiceImpl.h"
#include "service/ThriftServiceInstance.h"

namespace {

std::shared_ptr<ThriftServiceInstance> makeInstance() {
    ThriftServiceOptions options;
    options.makeProcessor = [] {
        return std::make_shared<OrvaneThriftService::ThriftServiceProcessor>(
            std::make_shared<ThriftServiceImpl>());
    };
    return ThriftServiceInstance::create(std::move(options));
}

// The service owner of the process: made when the library is loaded, released (stopping a
// service still running) when it is unloaded.
const std::shared_ptr<ThriftServiceInstance> serviceInstance = makeInstance();

}  // namespace

int startService() { return serviceInstance->startService(); }

int stopService() { return serviceInstance->stopService(); }
