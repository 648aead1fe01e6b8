#pragma once
// Revidor: brings the local databases of the signed-in user to the schema version the
// program expects. The owner of each database registers its plan once (addSchema); the
// start-up asks check() and, when it is true, runs upgrade() on a worker thread.
//
// The schema version of a database is its SQLite "PRAGMA user_version". A database that
// does not exist yet, or that is already at (or beyond) its plan's version, is left alone.
// Each database is upgraded in one transaction: a failed step rolls it back, so the data
// stays as it was. Thread-safe.
#include <string>
#include <vector>

class UserContext;

// One step of a plan: the statements that take a database to `version`. The statements
// are the owner's own text, never outside input.
struct SchemaStep {
    int version = 0;
    std::vector<std::string> statements;
};

// The upgrade path of one database file (a Windows path), steps in increasing version.
struct SchemaPlan {
    std::wstring databasePath;
    std::vector<SchemaStep> steps;

    int targetVersion() const { return steps.empty() ? 0 : steps.back().version; }
};

class RevidorMgr {
public:
    // The process-wide manager, made on first use. The plans name their databases, so the
    // context only says whose session asks.
    static RevidorMgr* getInstance(UserContext* ctx);
    // Frees the manager; the next getInstance makes a new one. Registered plans remain.
    static void release();

    // Registers (or, for the same path, replaces) the plan of a database.
    static void addSchema(const SchemaPlan& plan);
    static void clearSchemas();

    virtual ~RevidorMgr() = default;
    // True when some registered database is below its plan's version.
    virtual bool check() = 0;
    // Upgrades every database that needs it; false when any of them failed (that one keeps
    // its old schema and data).
    virtual bool upgrade() = 0;
};
