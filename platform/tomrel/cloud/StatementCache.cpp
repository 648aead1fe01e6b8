#include "platform/tomrel/cloud/StatementCache.h"

#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tomrel::cloud {
namespace {

// Far more than the distinct texts the cloud runs; only a runaway caller reaches it.
constexpr size_t kMaxIdlePerConnection = 512;
// Connections served at once (two per open cloud); more are simply not cached.
constexpr size_t kSlots = 64;

// One connection's idle statements, with a lock of its own: the writers' and the readers'
// connections never wait for each other here.
struct Slot {
    std::atomic<sqlite3*> db{nullptr};
    std::mutex mutex;
    std::unordered_multimap<std::string, sqlite3_stmt*> idle;
};

Slot* slots() {
    static Slot instance[kSlots];
    return instance;
}

// Slots change only while their connection is unused, so finding one takes no lock.
Slot* slotOf(sqlite3* db) {
    for (size_t i = 0; i < kSlots; ++i) {
        if (slots()[i].db.load(std::memory_order_acquire) == db) {
            return &slots()[i];
        }
    }
    return nullptr;
}

std::mutex& claimMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

void StatementCache::addConnection(sqlite3* db) {
    std::lock_guard<std::mutex> lock(claimMutex());
    if (db == nullptr || slotOf(db) != nullptr) {
        return;
    }
    if (Slot* free = slotOf(nullptr)) {
        free->db.store(db, std::memory_order_release);
    }
}

void StatementCache::removeConnection(sqlite3* db) {
    std::lock_guard<std::mutex> claim(claimMutex());
    Slot* slot = db != nullptr ? slotOf(db) : nullptr;
    if (slot == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> lock(slot->mutex);
    for (auto& entry : slot->idle) {
        sqlite3_finalize(entry.second);
    }
    slot->idle.clear();
    slot->db.store(nullptr, std::memory_order_release);
}

sqlite3_stmt* StatementCache::take(sqlite3* db, const char* sql) {
    Slot* slot = slotOf(db);
    if (slot == nullptr) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(slot->mutex);
    auto it = slot->idle.find(sql);
    if (it == slot->idle.end()) {
        return nullptr;
    }
    sqlite3_stmt* stmt = it->second;
    slot->idle.erase(it);
    return stmt;
}

bool StatementCache::giveBack(sqlite3* db, sqlite3_stmt* stmt) {
    Slot* slot = slotOf(db);
    if (slot == nullptr) {
        return false;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    std::lock_guard<std::mutex> lock(slot->mutex);
    if (slot->idle.size() >= kMaxIdlePerConnection) {
        return false;
    }
    slot->idle.emplace(sqlite3_sql(stmt), stmt);
    return true;
}

}  // namespace tomrel::cloud
