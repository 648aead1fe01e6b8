#pragma once
// The owner of the backup databases: one node database per volume and the task database,
// all in the database folder of the configuration. Each database is opened on its first
// request and handed to every later caller for the life of the process; the single
// owner is deleted (closing them all) when the library unloads.
//
// Thread-safe: any thread may ask for any database at any time. Returned pointers stay
// owned by the owner and valid until the process ends.
#include <string>

#include "backup/storage/VaultineExport.h"

class UserContext;
class VaultineLocalDb;
class VaultineTaskDb;

class VAULTINE_API VaultineDbMgr {
public:
    // The process's owner, made from ctx on the first call; later calls ignore ctx. The
    // database folder and the mail-store interval are read from ctx's configuration then
    // and never again.
    static VaultineDbMgr* getInstance(UserContext* ctx);

    virtual ~VaultineDbMgr();

    // The node database of the volume of path ("local_C.db" for "C:\Users" and for
    // "c:\Temp": the drive letter is taken in upper case). Never null: a file that cannot
    // be opened yields an object whose operations fail with -9300.
    virtual VaultineLocalDb* getLocalDb(const std::wstring& path) = 0;
    // The task database ("vaultineTaskInfo.db"). Never null.
    virtual VaultineTaskDb* getTaskDb() = 0;
};
