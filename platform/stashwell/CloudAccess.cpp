/*
 * Climbs from a user context to the root of its chain and reads the signed-in user and the cloud
 * folder there, so a nested context yields the same user and store as its root. Stores are kept in
 * one process-wide map keyed by resolved folder name and guarded by one mutex, so contexts that
 * name the same folder share a connection.
 */
#include "platform/stashwell/CloudAccess.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserInfoMgr.h"

namespace stashwell {
namespace {

std::mutex& storesMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, std::shared_ptr<tomrel::cloud::CloudStore>>& stores() {
    static std::map<std::string, std::shared_ptr<tomrel::cloud::CloudStore>> all;
    return all;
}

}  // namespace

UserContext* rootOf(UserContext* ctx) {
    while (ctx != nullptr && ctx->getParent() != nullptr) {
        ctx = ctx->getParent();
    }
    return ctx;
}

int64_t signedInUser(UserContext* ctx) {
    UserContext* root = rootOf(ctx);
    return root != nullptr ? root->getUserInfoMgr()->getUserId() : -1;
}

std::shared_ptr<tomrel::cloud::CloudStore> cloudOf(UserContext* ctx, int& result) {
    UserContext* root = rootOf(ctx);
    ConfigureMgr* configure = root != nullptr ? root->getConfigureMgr() : nullptr;
    if (configure == nullptr) {
        result = tomrel::cloud::kInvalidArgument;
        return nullptr;
    }
    const std::string folder =
        tomrel::cloud::CloudStore::resolveFolder(configure->getConfigure().cloudFolder);
    if (folder.empty()) {
        result = tomrel::cloud::kFolderMissing;
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(storesMutex());
    // A failed open leaves this slot empty, so the next call for the folder tries again. The lock
    // is held through open, which keeps two callers from opening one folder twice.
    std::shared_ptr<tomrel::cloud::CloudStore>& slot = stores()[folder];
    if (!slot) {
        slot = tomrel::cloud::CloudStore::open(folder, result);
        if (!slot) {
            return nullptr;
        }
    }
    result = tomrel::cloud::kOk;
    return slot;
}

}  // namespace stashwell
