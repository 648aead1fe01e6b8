#include "platform/revidor/SchemaCatalogue.h"

#include <algorithm>
#include <mutex>

namespace revidor {
namespace {

std::mutex& catalogueMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<SchemaPlan>& catalogue() {
    static std::vector<SchemaPlan> plans;
    return plans;
}

}  // namespace

void addPlan(const SchemaPlan& plan) {
    std::lock_guard<std::mutex> lock(catalogueMutex());
    auto& all = catalogue();
    auto same = std::find_if(all.begin(), all.end(), [&](const SchemaPlan& known) {
        return known.databasePath == plan.databasePath;
    });
    if (same != all.end()) {
        *same = plan;
    } else {
        all.push_back(plan);
    }
}

void clearPlans() {
    std::lock_guard<std::mutex> lock(catalogueMutex());
    catalogue().clear();
}

std::vector<SchemaPlan> plans() {
    std::lock_guard<std::mutex> lock(catalogueMutex());
    return catalogue();
}

}  // namespace revidor
