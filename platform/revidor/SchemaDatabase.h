#pragma once
// One local database file opened for its schema version and upgrade steps.
#include <string>

#include "platform/revidor/RevidorMgr.h"

struct sqlite3;

namespace revidor {

class SchemaDatabase {
public:
    // Opens an existing database only; isOpen() is false when the file is missing or
    // cannot be opened.
    explicit SchemaDatabase(const std::wstring& windowsPath);
    ~SchemaDatabase();
    SchemaDatabase(const SchemaDatabase&) = delete;
    SchemaDatabase& operator=(const SchemaDatabase&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    // The database's user_version, -1 when it cannot be read.
    int version() const;
    // Runs the plan's steps above the current version in one transaction.
    bool applyPlan(const SchemaPlan& plan);

private:
    bool exec(const std::string& sql);

    sqlite3* db_ = nullptr;
};

}  // namespace revidor
