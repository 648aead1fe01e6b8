#include "platform/revidor/SchemaDatabase.h"

#include <sqlite3.h>

#include "platform/win32/DriveTable.h"

namespace revidor {
namespace {

constexpr int kBusyTimeoutMs = 5000;

}  // namespace

SchemaDatabase::SchemaDatabase(const std::wstring& windowsPath) {
    std::string hostPath;
    if (win32::toHostPath(windowsPath, hostPath) != ERROR_SUCCESS) {
        return;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(hostPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    db_ = db;
    if (version() < 0) {  // not a database at all
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

SchemaDatabase::~SchemaDatabase() { sqlite3_close(db_); }

int SchemaDatabase::version() const {
    sqlite3_stmt* statement = nullptr;
    int value = -1;
    if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        value = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
    return value;
}

bool SchemaDatabase::exec(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SchemaDatabase::applyPlan(const SchemaPlan& plan) {
    if (!exec("BEGIN IMMEDIATE")) {
        return false;
    }
    const int current = version();
    bool ok = current >= 0;
    for (const SchemaStep& step : plan.steps) {
        if (!ok) {
            break;
        }
        if (step.version <= current) {
            continue;
        }
        for (const std::string& statement : step.statements) {
            ok = ok && exec(statement);
        }
        // The version is a number of our own plan, not outside text.
        ok = ok && exec("PRAGMA user_version = " + std::to_string(step.version));
    }
    if (ok && exec("COMMIT")) {
        return true;
    }
    exec("ROLLBACK");
    return false;
}

}  // namespace revidor
