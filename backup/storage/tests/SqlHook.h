#pragma once
// Test code run inside a database operation, at the exact statement: the SQL function
// test_hook(text) on every connection the process opens once installHook ran, calling the
// test's function on the thread that runs the statement. A trigger made on the database
// file (execOn) calls it, or fails a statement with RAISE, where the test wants it.
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>

#include "backup/storage/CppSQLite3DB.h"
#include "testing/TestEnvironment.h"

namespace sqlhook_test {

using Hook = std::function<void(const std::string& argument)>;

inline Hook& currentHook() {
    static Hook hook;
    return hook;
}

inline void callHook(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const unsigned char* text = argc > 0 ? sqlite3_value_text(argv[0]) : nullptr;
    if (currentHook()) currentHook()(text ? reinterpret_cast<const char*>(text) : "");
    sqlite3_result_null(ctx);
}

inline int registerHook(sqlite3* db, char**, const sqlite3_api_routines*) {
    return sqlite3_create_function(db, "test_hook", 1, SQLITE_UTF8, nullptr, callHook, nullptr,
                                   nullptr);
}

// Before the databases open: connections opened earlier do not know the function.
inline void installHook(Hook hook) {
    currentHook() = std::move(hook);
    sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(registerHook));
}

// A hook that ends the process as kill -9 does, at the statement that calls it.
inline void installKillHook() {
    installHook([](const std::string&) {
        orvane::testing::removeSandbox();  // a killed process cannot clean up after itself
        ::kill(::getpid(), SIGKILL);
    });
}

// Runs sql on a connection of its own to the file.
inline void execOn(const std::string& file, const std::string& sql) {
    CppSQLite3DB db;
    db.open(file.c_str());
    db.execDML(sql.c_str());
}

}  // namespace sqlhook_test
