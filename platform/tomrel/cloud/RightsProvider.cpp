/*
 * Keeps a mutex-guarded map of named rights sources and answers a rights query by asking each of
 * them in turn and joining the bits they grant.
 */
#include "platform/tomrel/cloud/RightsProvider.h"

#include <map>
#include <mutex>
#include <vector>

namespace tomrel::cloud {
namespace {

struct Sources {
    std::mutex mutex;
    std::map<std::string, RightsSource> byName;
};

// Built on first use, so sources may register from static initializers of other files in whatever
// order those run.
Sources& sources() {
    static Sources instance;
    return instance;
}

[[maybe_unused]] const bool kProviderInstalled = [] {
    NodeTable::setRightsProvider(rightsFromSources);
    return true;
}();

}  // namespace

void registerRightsSource(const std::string& name, RightsSource source) {
    Sources& all = sources();
    std::lock_guard<std::mutex> guard(all.mutex);
    all.byName[name] = std::move(source);
}

int rightsFromSources(CloudStore& store, int64_t userId, const NodeRow& node) {
    // Sources are copied so that the registry mutex is released before the store's lock is taken;
    // the two are never held together here.
    std::vector<RightsSource> copies;
    {
        Sources& all = sources();
        std::lock_guard<std::mutex> guard(all.mutex);
        for (const auto& entry : all.byName) {
            copies.push_back(entry.second);
        }
    }
    CloudStore::Lock lock(store);
    int rights = 0;
    for (const RightsSource& source : copies) {
        int granted = source(lock.db(), userId, node);
        // Negative answers must be dropped before the OR: -1 has every bit set and would grant
        // everything.
        if (granted > 0) {
            rights |= granted;
        }
    }
    return rights;
}

}  // namespace tomrel::cloud
