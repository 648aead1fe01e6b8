#include "platform/tomrel/cloud/StatementCache.h"

#include <sqlite3.h>

#include <mutex>
#include <string>
#include <unordered_map>

namespace tomrel::cloud {
namespace {

// Far more than the distinct texts the cloud runs; only a runaway caller reaches it.
constexpr size_t kMaxIdlePerConnection = 512;

using IdleStatements = std::unordered_multimap<std::string, sqlite3_stmt*>;

struct Registry {
    std::mutex mutex;
    std::unordered_map<sqlite3*, IdleStatements> connections;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

void StatementCache::addConnection(sqlite3* db) {
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().connections.emplace(db, IdleStatements());
}

void StatementCache::removeConnection(sqlite3* db) {
    IdleStatements idle;
    {
        std::lock_guard<std::mutex> lock(registry().mutex);
        auto it = registry().connections.find(db);
        if (it == registry().connections.end()) {
            return;
        }
        idle.swap(it->second);
        registry().connections.erase(it);
    }
    for (auto& entry : idle) {
        sqlite3_finalize(entry.second);
    }
}

sqlite3_stmt* StatementCache::take(sqlite3* db, const char* sql) {
    std::lock_guard<std::mutex> lock(registry().mutex);
    auto connection = registry().connections.find(db);
    if (connection == registry().connections.end()) {
        return nullptr;
    }
    auto it = connection->second.find(sql);
    if (it == connection->second.end()) {
        return nullptr;
    }
    sqlite3_stmt* stmt = it->second;
    connection->second.erase(it);
    return stmt;
}

bool StatementCache::giveBack(sqlite3* db, sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    std::lock_guard<std::mutex> lock(registry().mutex);
    auto connection = registry().connections.find(db);
    if (connection == registry().connections.end() ||
        connection->second.size() >= kMaxIdlePerConnection) {
        return false;
    }
    connection->second.emplace(sqlite3_sql(stmt), stmt);
    return true;
}

}  // namespace tomrel::cloud
