// Linked against libvaultine.so alone: it loads only when every exported entry point it
// names and every symbol the library needs can be bound. Exits 0 when the exported
// storage classes work through the library.
#include <cstdio>
#include <typeinfo>

#include "backup/engine/VaultineMgr.h"
#include "backup/storage/CppSQLite3DB.h"
#include "backup/storage/CppSQLite3Exception.h"

int main() {
    VaultineMgr* (*getInstance)(UserContext*) = &VaultineMgr::getInstance;
    void (*releaseInstance)() = &VaultineMgr::releaseInstance;
    if (getInstance == nullptr || releaseInstance == nullptr) return 1;
    if (VaultineMgr::instance_ != nullptr) return 2;
    releaseInstance();  // nothing to release: must be harmless
    std::printf("%s\n", typeid(VaultineMgr).name());

    try {
        CppSQLite3DB db;
        db.open(":memory:");
        db.execDML("create table t(a text collate TREE)");
        db.execDML("insert into t values('x')");
        if (db.execScalar("select count(*) from t") != 1) return 3;
        db.execDML("not sql at all");
        return 4;
    } catch (const CppSQLite3Exception&) {
        // A library exception is caught by its exported type in the program.
    }
    return 0;
}
