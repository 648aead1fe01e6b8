#include "foundation/ConnectionGuarder.h"

#include "platform/tomrel/NetworkMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/wirenta/OfflineRestClient.h"

namespace {

RestClient* acquireFrom(UserContext* ctx) {
    if (!ctx) {
        return nullptr;
    }
    int result = 0;
    return ctx->getNetworkMgr()->acquireRestClient(&result);
}

}  // namespace

ConnectionGuarder::ConnectionGuarder(UserContext* ctx, RestClient* client)
    : ctx_(ctx), client_(client) {}

ConnectionGuarder::ConnectionGuarder(UserContext* ctx)
    : ConnectionGuarder(ctx, acquireFrom(ctx)) {}

ConnectionGuarder::~ConnectionGuarder() {
    if (ctx_ && client_) {
        ctx_->getNetworkMgr()->releaseRestClient(client_);
    }
}

RestClient* ConnectionGuarder::client() const {
    static OfflineRestClient offline;
    return client_ ? client_ : &offline;
}
