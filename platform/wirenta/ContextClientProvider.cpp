// Lends the network managers of the user-context library a client of this library per
// lease. Registered while the library is loaded.
#include "platform/tomrel/NetworkMgr.h"
#include "platform/wirenta/ContextRestService.h"
#include "platform/wirenta/RestClientImpl.h"

namespace {

class ContextClientProvider final : public RestClientProvider {
public:
    ContextClientProvider() { NetworkMgr::setRestClientProvider(this); }
    ~ContextClientProvider() override { NetworkMgr::setRestClientProvider(nullptr); }
    ContextClientProvider(const ContextClientProvider&) = delete;
    ContextClientProvider& operator=(const ContextClientProvider&) = delete;

    RestClient* createClient(UserContext* ctx) override {
        if (!ctx) {
            return nullptr;
        }
        return new RestClientImpl(std::make_unique<ContextRestService>(ctx));
    }

    void destroyClient(RestClient* client) override { delete client; }
};

ContextClientProvider provider;

}  // namespace
