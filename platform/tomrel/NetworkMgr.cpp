#include "platform/tomrel/NetworkMgr.h"

#include <atomic>

#include "platform/tomrel/internal/ManagerEnv.h"

namespace tomrel {
namespace {

std::atomic<RestClientProvider*>& provider() {
    static std::atomic<RestClientProvider*> current{nullptr};
    return current;
}

// Each lease is a client of its own, so leases of several threads never share one.
class NetworkMgrImpl : public NetworkMgr {
public:
    explicit NetworkMgrImpl(const ManagerEnv& env) : env_(env) {}

    RestClient* acquireRestClient(int* result) override {
        RestClientProvider* current = provider().load();
        RestClient* client = current != nullptr ? current->createClient(env_.context) : nullptr;
        if (result != nullptr) {
            *result = client != nullptr ? 0 : -1;
        }
        return client;
    }

    void releaseRestClient(RestClient* client) override {
        RestClientProvider* current = provider().load();
        if (client != nullptr && current != nullptr) {
            current->destroyClient(client);
        }
    }

private:
    ManagerEnv env_;
};

}  // namespace

std::unique_ptr<NetworkMgr> makeNetworkMgr(const ManagerEnv& env) {
    return std::make_unique<NetworkMgrImpl>(env);
}

}  // namespace tomrel

void NetworkMgr::setRestClientProvider(RestClientProvider* provider) {
    tomrel::provider().store(provider);
}
