#pragma once
// Compiled statements kept per connection and found again by their SQL text, so the cloud
// compiles each statement once per connection instead of on every call. Only connections
// that were added are served (up to 64 at once); a connection must be removed before it is
// closed, and no statement of it may be taken or given back meanwhile.
// Thread-safe; a statement taken out belongs to its taker until it is given back.
struct sqlite3;
struct sqlite3_stmt;

namespace tomrel::cloud {

class StatementCache {
public:
    static void addConnection(sqlite3* db);
    // Finalizes the idle statements of the connection; statements still taken out are
    // finalized when given back.
    static void removeConnection(sqlite3* db);

    // An idle compiled statement of this text on this connection, or null.
    static sqlite3_stmt* take(sqlite3* db, const char* sql);
    // Resets the statement and keeps it for the next taker; false when the connection is
    // not served or its cache is full (the caller then finalizes it).
    static bool giveBack(sqlite3* db, sqlite3_stmt* stmt);
};

}  // namespace tomrel::cloud
