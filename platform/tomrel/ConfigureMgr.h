#pragma once
// The library's configuration, kept in "TomrelConfig.ini" in the program's data folder.
// ConfigureMgr::create(nullptr, L"") makes a private manager that the caller deletes; a
// context's manager is owned by the context. Thread-safe.
#include <cstdint>
#include <string>

class UserContext;

// The configuration record.
struct Configure {
    // The service address; less its last six characters ("api/v2") it is the web portal.
    std::wstring serverAddress = L"http://127.0.0.1:8080/api/v2";
    // The folder of the backup engine's local databases (no trailing separator).
    std::wstring backupDbFolder;
    // Minutes before a changed mail-store file is uploaded again.
    int32_t mailStoreInterval = 1440;
    // Milliseconds a page waits for its loader before it shows the delay window.
    int32_t loadingDelay = 500;
    // The version shown in the about window.
    std::wstring version = L"1.0.0.1";
    // The embedded cloud's folder (database and content store).
    std::wstring cloudFolder;
    // Transfer workers and chunk size.
    int32_t uploadThreads = 2;
    int32_t downloadThreads = 2;
    int32_t chunkSize = 1 << 20;
    // Failed logins before an account locks, and the lock's length in seconds.
    int32_t maxLoginFailures = 5;
    int32_t lockSeconds = 900;
    // File attributes that keep a file out of the backup (reparse points by default).
    uint32_t backupDisabledAttributes = 0x400;
};

class ConfigureMgr {
public:
    // A configuration manager read from the stored file; `ctx` may be null and `name` empty.
    static ConfigureMgr* create(UserContext* ctx, const std::wstring& name);
    // The stored file's path.
    static std::wstring configFilePath();

    virtual ~ConfigureMgr() = default;

    // A copy of the current record.
    virtual Configure getConfigure() = 0;
    virtual void setConfigure(const Configure& configure) = 0;
    // Writes the record to the file; 0 on success.
    virtual int save() = 0;
};
