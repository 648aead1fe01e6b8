#include "platform/revidor/RevidorMgrImpl.h"

#include <memory>

#include "platform/revidor/SchemaCatalogue.h"
#include "platform/revidor/SchemaDatabase.h"

namespace {

std::mutex& instanceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<RevidorMgr>& instanceSlot() {
    static std::unique_ptr<RevidorMgr> instance;
    return instance;
}

bool needsUpgrade(const SchemaPlan& plan) {
    revidor::SchemaDatabase db(plan.databasePath);
    return db.isOpen() && db.version() < plan.targetVersion();
}

}  // namespace

RevidorMgr* RevidorMgr::getInstance(UserContext*) {
    std::lock_guard<std::mutex> lock(instanceMutex());
    auto& instance = instanceSlot();
    if (!instance) {
        instance = std::make_unique<RevidorMgrImpl>();
    }
    return instance.get();
}

void RevidorMgr::release() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    instanceSlot().reset();
}

void RevidorMgr::addSchema(const SchemaPlan& plan) { revidor::addPlan(plan); }

void RevidorMgr::clearSchemas() { revidor::clearPlans(); }

bool RevidorMgrImpl::check() {
    for (const SchemaPlan& plan : revidor::plans()) {
        if (needsUpgrade(plan)) {
            return true;
        }
    }
    return false;
}

bool RevidorMgrImpl::upgrade() {
    std::lock_guard<std::mutex> lock(upgradeMutex_);
    bool allDone = true;
    for (const SchemaPlan& plan : revidor::plans()) {
        revidor::SchemaDatabase db(plan.databasePath);
        if (!db.isOpen() || db.version() >= plan.targetVersion()) {
            continue;
        }
        allDone = db.applyPlan(plan) && allDone;
    }
    return allDone;
}
