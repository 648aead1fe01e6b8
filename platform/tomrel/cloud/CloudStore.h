#pragma once
// The embedded cloud: one SQLite database "cloud.db" (WAL, busy timeout 10 s) and a content
// store of blobs, both in the cloud folder (a host path). Thread-safe: one writers'
// connection, serialised by the store's lock; hold a Lock for every change and every
// multi-step change (transaction() takes it itself). Plain reads may take a ReadLock
// instead: a second connection with a lock of its own, so they do not queue behind the
// writers. Both connections compile each statement once (StatementCache).
//
// Schema (version 1, kept in PRAGMA user_version). Tables of other parts of the cloud are
// created by their own files through registerSchema before the first open.
//   spaces   (id INTEGER PRIMARY KEY AUTOINCREMENT, kind INTEGER NOT NULL, name TEXT NOT NULL)
//            one id space for user accounts (kind 1) and team spaces (kind 2): a node's
//            owner_id is a space id.
//   accounts (id INTEGER PRIMARY KEY REFERENCES spaces(id), login TEXT NOT NULL UNIQUE
//            COLLATE NOCASE, display_name TEXT, email TEXT, department TEXT,
//            salt BLOB, hash BLOB, iterations INTEGER,  -- PBKDF2-HMAC-SHA256
//            must_change INTEGER, locked INTEGER,     -- locked: by the administrator
//            failures INTEGER, locked_until INTEGER,  -- lock-out after failures (ms)
//            created INTEGER)
//   logins   (id INTEGER PRIMARY KEY, account_id INTEGER, time_ms INTEGER, client_type TEXT,
//            ip TEXT, device TEXT)                     -- one row per successful sign-in
//   tokens   (hash BLOB PRIMARY KEY, account_id INTEGER, device TEXT, created INTEGER)
//            -- auto-login tokens, stored as SHA-256 of the random token only
//   settings (key TEXT PRIMARY KEY, value TEXT)        -- cloud-wide values (declaration)
//   blob_ids (id INTEGER PRIMARY KEY AUTOINCREMENT)    -- content-store ids
//   signed_declarations (account_id INTEGER, declaration_id TEXT,
//            PRIMARY KEY(account_id, declaration_id))
// Blobs: "<folder>/blobs/<id>", written as "<folder>/blobs/tmp-<id>-<n>" and renamed; a
// finished blob never changes.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/tomrel/cloud/SqlStatement.h"

struct sqlite3;

namespace tomrel::cloud {

constexpr int kOk = 0;
constexpr int kFailure = -1;
constexpr int kInvalidArgument = -1000;
constexpr int kDatabaseError = -9300;
constexpr int kNoSuchRow = -9301;
constexpr int kFolderMissing = -2006;  // the cloud folder does not exist
constexpr int kCannotOpen = -2007;     // the database cannot be opened
constexpr int kExists = -1404;
constexpr int kWrongPassword = -1401;
constexpr int kLocked = -1403;

// The kinds of rows of the spaces table (one id sequence for all).
constexpr int kAccountSpaceKind = 1;
constexpr int kTeamSpaceKind = 2;
constexpr int kGroupSpaceKind = 3;

constexpr char kTokenLifetimeSetting[] = "token.lifetime_days";
constexpr int64_t kDefaultTokenLifetimeDays = 30;
constexpr int64_t kMaxTokenLifetimeDays = 3650;

struct AccountRecord {
    int64_t id = -1;
    std::string login;
    std::string displayName;
    std::string email;
    std::string department;
    bool mustChange = false;
    bool locked = false;  // by the administrator
    int32_t failures = 0;
    int64_t lockedUntil = 0;  // milliseconds since 1970; lock-out after failures
    int64_t created = 0;      // milliseconds since 1970
};

class CloudStore {
public:
    // Runs once per new connection, inside the schema transaction, to create a part's tables.
    using SchemaHook = std::function<int(sqlite3* db)>;
    static void registerSchema(const std::string& name, SchemaHook hook);
    // Registers a part whose tables are made by plain statements, run in order.
    static void registerTables(const std::string& name, std::vector<const char*> statements);

    // Opens (creating the database when missing) the cloud in an existing folder.
    // kFolderMissing when the folder is missing, kCannotOpen when the database fails.
    static std::shared_ptr<CloudStore> open(const std::string& folder, int& result);
    // The folder to use: ORVANE_CLOUD_DIR when set, else `configured` (from the
    // configuration: a host path when it starts with "/", else a Windows path translated
    // through the drive table), else the default
    // "<local app data>\Orvane_Desk\Cloud". Empty when none can be found.
    static std::string resolveFolder(const std::wstring& configured);
    // The clock of lock-outs, sign-ins and tokens (milliseconds since 1970); tests install
    // their own, null restores the system clock.
    using Clock = int64_t (*)();
    static void setClock(Clock clock);
    static int64_t now();

    ~CloudStore();
    CloudStore(const CloudStore&) = delete;
    CloudStore& operator=(const CloudStore&) = delete;

    // Holds the store's lock; statements are made from db().
    class Lock {
    public:
        explicit Lock(CloudStore& store);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        sqlite3* db() const { return store_.db_; }

    private:
        CloudStore& store_;
    };

    // Holds the readers' lock with one read transaction open: every statement made from
    // db() sees the same committed state. A thread that holds a Lock reads on the writers'
    // connection instead, so it sees its own changes. Never take a Lock while holding a
    // ReadLock of the readers' connection (make the whole change under the Lock).
    class ReadLock {
    public:
        explicit ReadLock(CloudStore& store);
        ~ReadLock();
        ReadLock(const ReadLock&) = delete;
        ReadLock& operator=(const ReadLock&) = delete;
        sqlite3* db() const { return db_; }

    private:
        CloudStore& store_;
        bool onWriters_;
        sqlite3* db_;
    };

    // While one lives, a checkpoint this thread's commits make due waits for its end
    // instead of running as the lock is let go: a thread others wait for (a claim, a batch
    // of uploads) lets them go on first, and still pays for the checkpoint itself. Make it
    // outside any Lock.
    class CheckpointLater {
    public:
        explicit CheckpointLater(CloudStore& store);
        ~CheckpointLater();
        CheckpointLater(const CheckpointLater&) = delete;
        CheckpointLater& operator=(const CheckpointLater&) = delete;

    private:
        friend class Lock;
        CloudStore& store_;
        bool owed_ = false;  // a commit of this thread made a checkpoint due
    };

    // Runs `body` inside BEGIN IMMEDIATE .. COMMIT under the lock; a non-zero result of
    // the body rolls back and is returned.
    int transaction(const std::function<int(sqlite3* db)>& body);

    const std::string& folder() const { return folder_; }

    // Spaces.
    int64_t newSpace(sqlite3* db, int kind, const std::string& name);
    // The kind of the space with this id; kNoSuchRow when there is none.
    int spaceKind(int64_t id, int& kind);

    // How many WAL checkpoints this store has run.
    int64_t checkpointsRun() const { return checkpointsRun_.load(); }

    // Content store. A blob is visible under its id only once finished.
    std::string blobPath(int64_t blobId) const;
    // A fresh temporary file name for the blob's content.
    std::string tempBlobPath(int64_t blobId);
    // Renames the temporary file to the blob; 0 on success. A blob is never replaced: an
    // existing one of that id gives kExists and stays as it is.
    int commitBlob(const std::string& tempPath, int64_t blobId);
    bool blobExists(int64_t blobId) const;
    // Removes a blob or a temporary file; missing files are no error.
    int removeBlobFile(const std::string& path);
    int64_t newBlobId();

    // Accounts.
    int createAccount(const std::string& login, const std::string& displayName,
                      const std::string& password, AccountRecord& account);
    int findAccount(const std::string& login, AccountRecord& account);
    int getAccount(int64_t id, AccountRecord& account);
    // Whether an account has this id; on a connection under the lock or in a transaction.
    static bool accountExists(sqlite3* db, int64_t id);
    int listAccounts(std::vector<AccountRecord>& accounts);
    int setLocked(const std::string& login, bool locked);
    int setMustChange(const std::string& login, bool mustChange);
    int setPassword(int64_t accountId, const std::string& password);
    // Checks the password; counts failures and, at maxFailures in a row, locks the account
    // for lockSeconds. 0 when it matches (the count starts again), kWrongPassword, kLocked
    // while locked (whatever the password). An unknown login takes as long, is counted and
    // locked the same way and gets the same answers. Each attempt is counted before its
    // hash runs, so no more than maxFailures attempts, from any process, reach the hash.
    int checkPassword(const std::string& login, const std::string& password, int maxFailures,
                      int lockSeconds, AccountRecord& account);

    // Sign-ins and auto-login tokens.
    int recordLogin(int64_t accountId, const std::string& clientType, const std::string& ip,
                    const std::string& device, int64_t timeMs);
    // The sign-in before the latest one.
    int previousLogin(int64_t accountId, int64_t& timeMs, std::string& clientType, std::string& ip);
    // A new random token for the account (its hash is stored); the token to keep. Tokens
    // last the setting "token.lifetime_days" (whole days, 30 when unset, at most 3650; any
    // other text lets none last) from when they were issued, and a password change drops
    // every token of the account.
    int issueToken(int64_t accountId, const std::string& device, std::string& token);
    int redeemToken(const std::string& token, AccountRecord& account);
    int revokeToken(const std::string& token);
    int64_t tokenLifetimeMs();

    // Cloud-wide settings.
    int getSetting(const std::string& key, std::string& value);
    int setSetting(const std::string& key, const std::string& value);
    int isDeclarationSigned(int64_t accountId, const std::string& declarationId, bool& isSigned);
    int signDeclaration(int64_t accountId, const std::string& declarationId);

private:
    CloudStore(std::string folder, sqlite3* db);
    int createSchema();
    // Under the lock.
    int findAccountLocked(const std::string& login, AccountRecord& account);
    // Counts an attempt at the password: kOk with the failures so far when it may be
    // hashed, kLocked when not.
    int countAttempt(const std::string& login, int limit, int64_t now, int64_t lockedUntil,
                     int& failures);
    int readPasswordHash(const std::string& login, std::vector<unsigned char>& salt,
                         std::vector<unsigned char>& hash, int& iterations);
    void openReaders(const std::string& file);
    // Copies the WAL into the database on a connection of its own, outside the writers' and
    // the readers' locks: a PASSIVE checkpoint once as many pages were added to the WAL since
    // the last one as SQLite's own automatic one waits for. While one runs, other threads go
    // on (the next commit asks again if needed).
    void checkpoint();
    static int onWalCommit(void* store, sqlite3* db, const char* name, int pages);

    std::string folder_;
    sqlite3* db_ = nullptr;
    std::recursive_mutex mutex_;
    // The thread holding mutex_ and how often; guarded by mutex_ but read by every
    // ReadLock to see whether its own thread holds it.
    std::atomic<std::thread::id> writerThread_{};
    int writerDepth_ = 0;
    sqlite3* readDb_ = nullptr;  // null when it could not be opened: reads use db_
    std::recursive_mutex readMutex_;
    int readDepth_ = 0;  // guarded by readMutex_
    sqlite3* checkpointDb_ = nullptr;  // opened with readDb_
    std::mutex checkpointMutex_;  // one checkpoint at a time
    std::atomic<bool> checkpointDue_{false};
    std::atomic<int> checkpointedFrames_{0};  // WAL frames at the last checkpoint
    std::atomic<int64_t> checkpointsRun_{0};
    std::mutex blobMutex_;
    int64_t tempCounter_ = 0;
};

}  // namespace tomrel::cloud
