/*
 * Keeps a cloud folder's accounts, sign-ins, tokens and settings in one SQLite database, with blob
 * contents as plain files beside it. open() checks the folder, opens the writers' connection,
 * creates the tables, then tries for one more connection for reads and one for checkpoints.
 * Changes run on the writers' connection under Lock or transaction(), while ReadLock picks its
 * connection by whether its thread already holds that lock. Commits report the log's size to a
 * hook that marks a checkpoint due; the outermost Lock runs it after unlocking or leaves it to a
 * CheckpointLater. Schema hooks must be registered before open(), which runs them.
 */
#include "platform/tomrel/cloud/CloudStore.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "foundation/PathUtil.h"
#include "platform/tomrel/cloud/PasswordHash.h"
#include "platform/tomrel/cloud/StatementCache.h"
#include "platform/tomrel/internal/DataFolder.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/Unicode.h"

namespace tomrel::cloud {
namespace {

constexpr int kSchemaVersion = 1;
// How long SQLite keeps retrying when another connection or process holds a lock it needs, before
// it gives up with SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 10000;
// SQLite's default automatic checkpoint size, in pages.
constexpr int kCheckpointPages = 1000;
constexpr size_t kSaltBytes = 16;
constexpr size_t kTokenBytes = 32;

// Runs at every open, so each statement has to be harmless when repeated. IF NOT EXISTS skips a
// table that is already there whatever its columns are, so a column added here does not reach an
// existing database. NOCASE on both login columns makes "Anna" and "anna" one login; it folds
// ASCII letters only.
const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS spaces (id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " kind INTEGER NOT NULL, name TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS accounts (id INTEGER PRIMARY KEY REFERENCES spaces(id),"
    " login TEXT NOT NULL UNIQUE COLLATE NOCASE, display_name TEXT NOT NULL DEFAULT '',"
    " email TEXT NOT NULL DEFAULT '', department TEXT NOT NULL DEFAULT '',"
    " salt BLOB NOT NULL, hash BLOB NOT NULL, iterations INTEGER NOT NULL,"
    " must_change INTEGER NOT NULL DEFAULT 0, locked INTEGER NOT NULL DEFAULT 0,"
    " failures INTEGER NOT NULL DEFAULT 0, locked_until INTEGER NOT NULL DEFAULT 0,"
    " created INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS logins (id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " account_id INTEGER NOT NULL, time_ms INTEGER NOT NULL, client_type TEXT NOT NULL,"
    " ip TEXT NOT NULL, device TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS logins_account ON logins(account_id, time_ms);"
    "CREATE TABLE IF NOT EXISTS tokens (hash BLOB PRIMARY KEY, account_id INTEGER NOT NULL,"
    " device TEXT NOT NULL, created INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS login_failures (login TEXT PRIMARY KEY COLLATE NOCASE,"
    " failures INTEGER NOT NULL, locked_until INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS blob_ids (id INTEGER PRIMARY KEY AUTOINCREMENT);"
    "CREATE TABLE IF NOT EXISTS signed_declarations (account_id INTEGER NOT NULL,"
    " declaration_id TEXT NOT NULL, PRIMARY KEY(account_id, declaration_id));";

// readAccount reads these columns by position, so the order here and the indexes there must change
// together. The text ends in a space so that a WHERE or ORDER BY clause can be appended.
const char kAccountColumns[] =
    "SELECT id, login, display_name, email, department, must_change, locked, failures,"
    " locked_until, created FROM accounts ";

// Wall-clock time, because these values are stored and compared again after a restart, when a
// steady clock may count from another origin.
int64_t systemNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The static is made on first use, so a clock may be installed even during the start-up of other
// static objects. It is atomic because any thread may read it while setClock swaps it.
std::atomic<CloudStore::Clock>& clockSlot() {
    static std::atomic<CloudStore::Clock> clock{&systemNowMs};
    return clock;
}

int64_t nowMs() { return clockSlot().load()(); }

// Unknown logins are hashed with this salt, so they cost what a real account costs.
const Bytes& dummySalt() {
    // Made once per process and then shared by all unknown logins; C++ guarantees that only one
    // thread initialises it.
    static const Bytes salt = randomBytes(kSaltBytes);
    return salt;
}

void readAccount(const SqlStatement& row, AccountRecord& account) {
    account.id = row.int64At(0);
    account.login = row.textAt(1);
    account.displayName = row.textAt(2);
    account.email = row.textAt(3);
    account.department = row.textAt(4);
    account.mustChange = row.int64At(5) != 0;
    account.locked = row.int64At(6) != 0;
    account.failures = row.intAt(7);
    account.lockedUntil = row.int64At(8);
    account.created = row.int64At(9);
}

// Accepts 1 to 128 bytes without ASCII control characters. The limit counts bytes, so a login in
// UTF-8 with two-byte letters holds at most 64 of them.
bool validLogin(const std::string& login) {
    if (login.empty() || login.size() > 128) {
        return false;
    }
    // The bytes must be unsigned: as a signed char 0xC3 would be -61, fall below 0x20 and make
    // every UTF-8 login with such a byte invalid.
    for (unsigned char c : login) {
        if (c < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

std::mutex& schemaMutex() {
    static std::mutex mutex;
    return mutex;
}

// Being a map, it hands the hooks out in the order of their names, not of their registration; a
// part whose tables need another part's must have a name that sorts later.
std::map<std::string, CloudStore::SchemaHook>& schemaHooks() {
    static std::map<std::string, CloudStore::SchemaHook> hooks;
    return hooks;
}

// Takes several statements in one text and stops at the first that fails; the ones before it keep
// their effect unless a surrounding transaction rolls them back.
int execScript(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK ? kOk : kDatabaseError;
}

}  // namespace

void CloudStore::setClock(Clock clock) {
    // The null case is replaced here, so nowMs can call the slot's content without a check.
    clockSlot().store(clock != nullptr ? clock : &systemNowMs);
}

int64_t CloudStore::now() { return nowMs(); }

void CloudStore::registerSchema(const std::string& name, SchemaHook hook) {
    std::lock_guard<std::mutex> lock(schemaMutex());
    // A second hook under the same name replaces the first. A store that is already open does not
    // run hooks added later.
    schemaHooks()[name] = std::move(hook);
}

// Takes no lock itself and works on the connection it is given, so inside a transaction it also
// sees an account that the transaction has just inserted.
bool CloudStore::accountExists(sqlite3* db, int64_t id) {
    SqlStatement select(db, "SELECT 1 FROM accounts WHERE id=?1");
    select.bind(1, id);
    return select.step();
}

void CloudStore::registerTables(const std::string& name, std::vector<const char*> statements) {
    // The closure owns the vector but only the pointers in it, so the SQL texts must live as long
    // as the hook can run; string literals do.
    registerSchema(name, [statements = std::move(statements)](sqlite3* db) {
        for (const char* sql : statements) {
            // The first failure ends the list, and its result makes the schema transaction roll
            // back what the earlier statements created.
            if (SqlStatement(db, sql).exec() != kOk) {
                return kDatabaseError;
            }
        }
        return kOk;
    });
}

std::string CloudStore::resolveFolder(const std::wstring& configured) {
    const char* fromEnv = std::getenv("ORVANE_CLOUD_DIR");
    // A variable that is set but empty counts as unset. Otherwise its value is returned unchanged
    // as a host path, with no drive translation; open() finds out whether the folder exists.
    if (fromEnv != nullptr && *fromEnv != '\0') {
        return fromEnv;
    }
    std::wstring folder = configured;
    if (folder.empty()) {
        std::wstring data = dataFolder();
        if (data.empty()) {
            // An empty result needs no special care from the caller, as open() answers it with
            // kFolderMissing.
            return std::string();
        }
        folder = data + L"\\Cloud";
        // The default folder is ours to make; a configured one must exist.
        createDirectories(folder);
    }
    // A host path ("/srv/cloud") is taken as it is; anything else is a Windows path.
    if (folder[0] == L'/') {
        return win32::toUtf8(folder);
    }
    std::string host;
    if (win32::toHostPath(folder, host) != 0) {
        return std::string();
    }
    return host;
}

std::shared_ptr<CloudStore> CloudStore::open(const std::string& folder, int& result) {
    std::error_code error;
    // The overload with an error code answers false instead of throwing, so a folder that cannot
    // be examined is reported as missing too.
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
        result = kFolderMissing;
        return nullptr;
    }
    std::filesystem::create_directories(folder + "/blobs", error);
    // Gives the blob folder to its owner alone, with the execute bit that is needed to reach the
    // files in it.
    std::filesystem::permissions(folder + "/blobs", std::filesystem::perms::owner_all, error);
    sqlite3* db = nullptr;
    std::string file = folder + "/cloud.db";
    int rc = sqlite3_open_v2(file.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it has to be closed;
        // closing null does nothing.
        sqlite3_close(db);
        result = kCannotOpen;
        return nullptr;
    }
    // The database holds password hashes and tokens: the owner's alone (the journal files
    // SQLite makes take the database's mode).
    std::filesystem::permissions(
        file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, error);
    // From here the store owns the connection, so each return below closes it through the
    // destructor. The constructor is private, which rules out make_shared. The file's mode is set
    // before createSchema because its first write creates the journal files that take over that
    // mode.
    std::shared_ptr<CloudStore> store(new CloudStore(folder, db));
    result = store->createSchema();
    if (result != kOk) {
        // Callers of open() see one code for every schema failure, including whatever number a
        // hook returned.
        result = kCannotOpen;
        return nullptr;
    }
    // Comes after the schema, since the further connections expect an existing database already in
    // WAL mode. Failing to get them is no error: open() still returns a working store.
    store->openReaders(file);
    return store;
}

CloudStore::CloudStore(std::string folder, sqlite3* db) : folder_(std::move(folder)), db_(db) {
    StatementCache::addConnection(db_);
}

CloudStore::~CloudStore() {
    // The writers' connection goes last. The first two are null when openReaders gave up or was
    // never reached.
    for (sqlite3* db : {checkpointDb_, readDb_, db_}) {
        if (db != nullptr) {
            // The cache has to let go first: sqlite3_close refuses with SQLITE_BUSY while a
            // connection still has prepared statements.
            StatementCache::removeConnection(db);
            sqlite3_close(db);
        }
    }
}

namespace {

// A further connection to the file, in WAL mode like the writers'; null when it fails.
sqlite3* openAlongside(const std::string& file, bool queryOnly) {
    // Opened without SQLITE_OPEN_CREATE, so a missing file is a failure rather than a new empty
    // database. The reader is opened for writing as well; query_only is what makes it refuse
    // changes.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK ||
        (queryOnly && execScript(db, "PRAGMA query_only=1;") != kOk) ||
        // A first read, so that the connection knows the database is in WAL mode.
        execScript(db, "SELECT count(*) FROM sqlite_master;") != kOk) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return db;
}

}  // namespace

// Sets both further connections or neither, and installs the hook only with them. So a checkpoint
// can be marked due only when checkpointDb_ exists, and checkpoint() needs no null check. Runs
// before open() hands the store out, so no other thread sees the pointers change.
void CloudStore::openReaders(const std::string& file) {
    sqlite3* reader = openAlongside(file, true);
    sqlite3* checkpointer = reader ? openAlongside(file, false) : nullptr;
    if (checkpointer == nullptr) {
        // Reads then share the writers' connection, as they always could.
        sqlite3_close(reader);
        // No hook is installed on this path, so SQLite's own automatic checkpoint stays in charge
        // of the log.
        return;
    }
    StatementCache::addConnection(reader);
    readDb_ = reader;
    checkpointDb_ = checkpointer;
    // Replaces the writers' automatic checkpoint, which would sync under their lock.
    sqlite3_wal_hook(db_, &CloudStore::onWalCommit, this);
}

// SQLite calls this after a commit on db_, with the log's total size in pages, while the
// committing thread still holds the Lock. It only sets a flag, so the copying and syncing happen
// later, outside that lock.
int CloudStore::onWalCommit(void* store, sqlite3*, const char*, int pages) {
    auto* self = static_cast<CloudStore*>(store);
    // Readers in the WAL keep it from starting over, so its size alone would ask for a
    // checkpoint (and its syncs) after every commit: only the frames written since the last
    // checkpoint count.
    int seen = self->checkpointedFrames_.load();
    // With 1000 frames at the last checkpoint, 1999 pages are not enough and 2000 make the next
    // one due. If the log restarts and reports 5, the mark drops to 0 and the next one is due at
    // 1000.
    if (pages < seen) {
        self->checkpointedFrames_.store(0);  // the log started over
        seen = 0;
    }
    if (pages - seen >= kCheckpointPages) {
        self->checkpointDue_.store(true);
    }
    return SQLITE_OK;
}

void CloudStore::checkpoint() {
    // Does not wait: if another thread is already copying, this one returns at once, and a later
    // commit that finds enough new frames sets the flag again.
    std::unique_lock<std::mutex> lock(checkpointMutex_, std::try_to_lock);
    if (!lock.owns_lock()) {
        return;
    }
    int frames = 0;
    int copied = 0;
    // PASSIVE copies what it can without waiting for readers or writers, so it may finish only
    // part of the log. The frame count is the log's whole size, not the part copied.
    if (sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames,
                                  &copied) == SQLITE_OK &&
        frames > 0) {
        // What a reader still needs stays in the log; the next checkpoint is due after as
        // many new pages as SQLite's own would wait for.
        checkpointedFrames_.store(frames);
    }
    // Counts each attempt that got the mutex, whatever SQLite answered.
    checkpointsRun_.fetch_add(1);
}

namespace {

// The outermost CheckpointLater of this thread; null outside any.
thread_local CloudStore::CheckpointLater* laterScope = nullptr;

}  // namespace

CloudStore::CheckpointLater::CheckpointLater(CloudStore& store) : store_(store) {
    // Only the outermost scope of a thread registers; nested ones do nothing, so the checkpoint
    // waits for the outer end. A nested scope for a different store is not registered either, and
    // that store's locks then checkpoint at once.
    if (laterScope == nullptr) {
        laterScope = this;
    }
}

CloudStore::CheckpointLater::~CheckpointLater() {
    if (laterScope != this) {
        return;
    }
    // Cleared before the checkpoint, so the thread is outside any scope again while it runs.
    laterScope = nullptr;
    if (owed_) {
        store_.checkpoint();
    }
}

CloudStore::Lock::Lock(CloudStore& store) : store_(store) {
    store_.mutex_.lock();
    // The mutex is recursive, so a method that locks can be called by one that already holds the
    // lock. Only the step from 0 to 1 records the thread, and only the step back to 0 clears it.
    if (store_.writerDepth_++ == 0) {
        store_.writerThread_.store(std::this_thread::get_id());
    }
}

CloudStore::Lock::~Lock() {
    // The depth is guarded by the mutex, so it must be counted down before the unlock. Inner locks
    // leave checkpointDue_ alone, since the thread still holds the mutex after they end.
    const bool outermost = --store_.writerDepth_ == 0;
    // Taken while the lock is held, so the checkpoint falls to the thread whose commit made
    // it due, never to one that only passes by.
    const bool due = outermost && store_.checkpointDue_.exchange(false);
    if (outermost) {
        store_.writerThread_.store(std::thread::id());
    }
    store_.mutex_.unlock();
    if (!due) {
        return;
    }
    // The scope must belong to the same store; otherwise the debt would be paid on another
    // database. Either way the mutex is already free, so other writers go on during the
    // checkpoint.
    if (laterScope != nullptr && &laterScope->store_ == &store_) {
        laterScope->owed_ = true;
    } else {
        store_.checkpoint();
    }
}

// writerThread_ can be compared without the mutex: only this thread ever stores its own id there,
// so a match is certain and another thread's change cannot fake one. The choice is kept in
// onWriters_ so that the destructor releases the same mutex. db_ depends on onWriters_, which
// therefore has to be declared before it.
CloudStore::ReadLock::ReadLock(CloudStore& store)
    : store_(store),
      onWriters_(store.readDb_ == nullptr ||
                 store.writerThread_.load() == std::this_thread::get_id()),
      db_(onWriters_ ? store.db_ : store.readDb_) {
    if (onWriters_) {
        store_.mutex_.lock();
        return;
    }
    store_.readMutex_.lock();
    // Nested ReadLocks of a thread share the outer transaction, because SQLite refuses a BEGIN
    // inside another. A plain BEGIN is deferred: the state that all these reads see is fixed by
    // the first read, not here.
    if (store_.readDepth_++ == 0) {
        SqlStatement(db_, "BEGIN").exec();
    }
}

CloudStore::ReadLock::~ReadLock() {
    if (onWriters_) {
        store_.mutex_.unlock();
        return;
    }
    // Ending the transaction lets go of the old state; while it is open, the log cannot start over
    // past it.
    if (--store_.readDepth_ == 0) {
        SqlStatement(db_, "COMMIT").exec();
    }
    store_.readMutex_.unlock();
}

int CloudStore::createSchema() {
    Lock lock(*this);
    // Set first, so the statements below already wait for another process that has the database
    // open.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // In WAL mode "NORMAL" syncs at checkpoints only, not at every commit: the store stays
    // consistent after a crash and a power cut may lose only the last commits, which for
    // the embedded server's own bookkeeping beats an fsync per claimed or finished item.
    if (execScript(db_, "PRAGMA journal_mode=WAL;") != kOk ||
        execScript(db_, "PRAGMA synchronous=NORMAL;") != kOk ||
        execScript(db_, "PRAGMA foreign_keys=ON;") != kOk) {
        return kDatabaseError;
    }
    std::map<std::string, SchemaHook> hooks;
    {
        // The hooks are copied and then run without this mutex, so a hook may itself call
        // registerSchema without a deadlock.
        std::lock_guard<std::mutex> hookLock(schemaMutex());
        hooks = schemaHooks();
    }
    return transaction([&](sqlite3* db) {
        if (execScript(db, kSchema) != kOk) {
            return static_cast<int>(kDatabaseError);
        }
        for (auto& entry : hooks) {
            int rc = entry.second(db);
            if (rc != kOk) {
                return rc;
            }
        }
        std::string version = "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";";
        return execScript(db, version.c_str());
    });
}

int CloudStore::transaction(const std::function<int(sqlite3* db)>& body) {
    Lock lock(*this);
    // IMMEDIATE takes the write lock at the start, so what the body reads cannot be changed by
    // another process before it writes. Transactions do not nest: the recursive Lock lets a body
    // call transaction() again, but this BEGIN then fails and the inner body does not run.
    if (SqlStatement(db_, "BEGIN IMMEDIATE").exec() != kOk) {
        return kDatabaseError;
    }
    int result = body(db_);
    if (result == kOk) {
        if (SqlStatement(db_, "COMMIT").exec() == kOk) {
            return kOk;
        }
        result = kDatabaseError;
    }
    // Also reached when COMMIT fails, for instance because the database is busy: the transaction
    // is then still open and would block the next BEGIN.
    SqlStatement(db_, "ROLLBACK").exec();
    return result;
}

int CloudStore::spaceKind(int64_t id, int& kind) {
    ReadLock lock(*this);
    SqlStatement query(lock.db(), "SELECT kind FROM spaces WHERE id = ?");
    if (!query.bind(1, id).step()) {
        // A step that yields no row means either the end of the result or an error, and only
        // result() tells them apart. The other lookups here use the same test, and `kind` is left
        // as it was in both cases.
        return query.result() == SQLITE_DONE ? kNoSuchRow : kDatabaseError;
    }
    kind = query.intAt(0);
    return kOk;
}

int64_t CloudStore::newSpace(sqlite3* db, int kind, const std::string& name) {
    SqlStatement insert(db, "INSERT INTO spaces(kind, name) VALUES(?, ?)");
    if (insert.bind(1, kind).bind(2, name).exec() != kOk) {
        return -1;
    }
    // The row id belongs to the connection's latest insert, so the caller must hold the Lock or be
    // in a transaction; otherwise another thread's insert could come between.
    return sqlite3_last_insert_rowid(db);
}

std::string CloudStore::blobPath(int64_t blobId) const {
    return folder_ + "/blobs/" + std::to_string(blobId);
}

std::string CloudStore::tempBlobPath(int64_t blobId) {
    std::lock_guard<std::mutex> lock(blobMutex_);
    // The counter keeps two uploads for one id apart: blob 7 gets "tmp-7-1" and then "tmp-7-2".
    // The files share a folder with the finished blobs, so the later rename stays within one file
    // system.
    return folder_ + "/blobs/tmp-" + std::to_string(blobId) + "-" + std::to_string(++tempCounter_);
}

int CloudStore::commitBlob(const std::string& tempPath, int64_t blobId) {
    // Never over an existing blob: a version may name it.
    const std::string target = blobPath(blobId);
    // The kernel checks for the target and renames in one step, so of two writers of the same id
    // exactly one wins. The loser gets kExists, and its temporary file stays for the caller to
    // remove.
    if (::renameat2(AT_FDCWD, tempPath.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        return kOk;
    }
    // EINVAL is the answer of a file system that lacks the flag, ENOSYS that of a kernel without
    // the call; only these two lead to the fallback.
    if (errno != EINVAL && errno != ENOSYS) {
        return errno == EEXIST ? kExists : kFailure;
    }
    // A file system without the flag: a hard link refuses a taken name just the same.
    if (::link(tempPath.c_str(), target.c_str()) != 0) {
        return errno == EEXIST ? kExists : kFailure;
    }
    ::unlink(tempPath.c_str());
    // The blob already has its final name at this point, so the outcome of removing the temporary
    // name does not change the result.
    return kOk;
}

bool CloudStore::blobExists(int64_t blobId) const {
    std::error_code error;
    return std::filesystem::exists(blobPath(blobId), error);
}

int CloudStore::removeBlobFile(const std::string& path) {
    std::error_code error;
    std::filesystem::remove(path, error);
    return error ? kFailure : kOk;
}

// AUTOINCREMENT never gives out an id twice, even if its row is deleted, so a new blob cannot take
// over the name of an old one.
int64_t CloudStore::newBlobId() {
    Lock lock(*this);
    SqlStatement insert(db_, "INSERT INTO blob_ids DEFAULT VALUES");
    if (insert.exec() != kOk) {
        return -1;
    }
    return sqlite3_last_insert_rowid(db_);
}

int CloudStore::createAccount(const std::string& login, const std::string& displayName,
                              const std::string& password, AccountRecord& account) {
    if (!validLogin(login) || password.empty()) {
        return kInvalidArgument;
    }
    // The slow hash is made before the transaction, so other writers are not held up by it, even
    // if the login then turns out to be taken.
    Bytes salt = randomBytes(kSaltBytes);
    Bytes hash = hashPassword(password, salt, kPasswordIterations);
    if (hash.empty()) {
        return kFailure;
    }
    int result = transaction([&](sqlite3* db) {
        SqlStatement exists(db, "SELECT 1 FROM accounts WHERE login = ?");
        // The transaction already holds the write lock, so no other process can add the login
        // between this check and the insert.
        if (exists.bind(1, login).step()) {
            return static_cast<int>(kExists);
        }
        // The space row has to come first, because accounts.id refers to it and foreign keys are
        // enforced. If the account insert fails, the rollback takes the space row away as well.
        int64_t id = newSpace(db, kAccountSpaceKind, login);
        if (id < 0) {
            return static_cast<int>(kDatabaseError);
        }
        SqlStatement insert(db,
                            "INSERT INTO accounts(id, login, display_name, salt, hash,"
                            " iterations, created) VALUES(?, ?, ?, ?, ?, ?, ?)");
        return insert.bind(1, id)
            .bind(2, login)
            .bind(3, displayName.empty() ? login : displayName)
            .bindBlob(4, salt)
            .bindBlob(5, hash)
            .bind(6, kPasswordIterations)
            .bind(7, nowMs())
            .exec();
    });
    // Reads the row back after the commit, so the record carries the values as stored, defaults
    // included.
    return result == kOk ? findAccount(login, account) : result;
}

int CloudStore::findAccount(const std::string& login, AccountRecord& account) {
    Lock lock(*this);
    return findAccountLocked(login, account);
}

// Separate from findAccount so that checkPassword can read the record in the same locked section
// as its reset.
int CloudStore::findAccountLocked(const std::string& login, AccountRecord& account) {
    SqlStatement query(db_, (std::string(kAccountColumns) + "WHERE login = ?").c_str());
    if (!query.bind(1, login).step()) {
        return query.result() == SQLITE_DONE ? kNoSuchRow : kDatabaseError;
    }
    readAccount(query, account);
    return kOk;
}

int CloudStore::getAccount(int64_t id, AccountRecord& account) {
    Lock lock(*this);
    SqlStatement query(db_, (std::string(kAccountColumns) + "WHERE id = ?").c_str());
    if (!query.bind(1, id).step()) {
        return query.result() == SQLITE_DONE ? kNoSuchRow : kDatabaseError;
    }
    readAccount(query, account);
    return kOk;
}

int CloudStore::listAccounts(std::vector<AccountRecord>& accounts) {
    Lock lock(*this);
    accounts.clear();
    SqlStatement query(db_, (std::string(kAccountColumns) + "ORDER BY login").c_str());
    // Logins sort without regard to ASCII case, by the column's NOCASE collation. If a step fails
    // midway, the rows read so far stay in the list and the result says kDatabaseError.
    while (query.step()) {
        AccountRecord account;
        readAccount(query, account);
        accounts.push_back(account);
    }
    return query.result() == SQLITE_DONE ? kOk : kDatabaseError;
}

int CloudStore::setLocked(const std::string& login, bool locked) {
    Lock lock(*this);
    // Both directions clear the failure count and the timed lock-out, so unlocking also ends a
    // lock-out that wrong passwords caused.
    SqlStatement update(db_,
                        "UPDATE accounts SET locked = ?, failures = 0, locked_until = 0"
                        " WHERE login = ?");
    if (update.bind(1, locked ? 1 : 0).bind(2, login).exec() != kOk) {
        return kDatabaseError;
    }
    // Counts the rows that matched, even if their values stayed the same, so repeating a call
    // still gives kOk. It must be read under the same Lock, before another statement changes the
    // count.
    return sqlite3_changes(db_) > 0 ? kOk : kNoSuchRow;
}

int CloudStore::setMustChange(const std::string& login, bool mustChange) {
    Lock lock(*this);
    SqlStatement update(db_, "UPDATE accounts SET must_change = ? WHERE login = ?");
    if (update.bind(1, mustChange ? 1 : 0).bind(2, login).exec() != kOk) {
        return kDatabaseError;
    }
    return sqlite3_changes(db_) > 0 ? kOk : kNoSuchRow;
}

int CloudStore::setPassword(int64_t accountId, const std::string& password) {
    if (password.empty()) {
        return kInvalidArgument;
    }
    Bytes salt = randomBytes(kSaltBytes);
    Bytes hash = hashPassword(password, salt, kPasswordIterations);
    if (hash.empty()) {
        return kFailure;
    }
    // The auto-login tokens go with the old password, in the same transaction.
    return transaction([&](sqlite3* db) {
        // Clears must_change, so a caller that wants the user to choose a new password has to call
        // setMustChange after this, not before. The failure count and both kinds of lock are left
        // alone.
        SqlStatement update(db,
                            "UPDATE accounts SET salt = ?, hash = ?, iterations = ?,"
                            " must_change = 0 WHERE id = ?");
        if (update.bindBlob(1, salt)
                .bindBlob(2, hash)
                .bind(3, kPasswordIterations)
                .bind(4, accountId)
                .exec() != kOk) {
            return kDatabaseError;
        }
        // An unknown id returns a non-zero code here, which ends the transaction with a rollback.
        if (sqlite3_changes(db) == 0) {
            return kNoSuchRow;
        }
        SqlStatement tokens(db, "DELETE FROM tokens WHERE account_id = ?");
        return tokens.bind(1, accountId).exec() == kOk ? kOk : kDatabaseError;
    });
}

int CloudStore::checkPassword(const std::string& login, const std::string& password,
                              int maxFailures, int lockSeconds, AccountRecord& account) {
    const int64_t now = nowMs();
    // A limit of zero or less becomes 1: the first wrong password locks.
    const int limit = maxFailures > 0 ? maxFailures : 1;
    // Widened before the multiplication: 3,000,000 seconds make 3,000,000,000 ms, more than a
    // 32-bit int holds.
    const int64_t lockedUntil = now + static_cast<int64_t>(lockSeconds) * 1000;
    // The attempt is counted as a failure before the hash runs, in the statement that
    // checks the lock, so concurrent guesses from any process cannot pass the limit.
    int failures = 0;
    // With a limit of 3, attempts one to three get past this point and the fourth gets kLocked
    // without a hash. The third has already set the lock-out when its hash runs; a right password
    // lifts it again below, a wrong one returns kLocked.
    int result = countAttempt(login, limit, now, lockedUntil, failures);
    if (result != kOk) {
        return result;
    }
    Bytes salt;
    Bytes stored;
    int iterations = kPasswordIterations;
    // On failure readPasswordHash leaves its outputs alone, so an unknown login keeps the
    // iteration count that new accounts get. `known` is tested after the hash in the expression
    // below: placed in front, it would skip the hash and answer unknown logins faster.
    const bool known = readPasswordHash(login, salt, stored, iterations) == kOk;
    if (!known) {
        // An unknown login costs the same hash and answers like a wrong password.
        salt = dummySalt();
    }
    // The slow hash runs outside the lock so that other callers are not held up.
    const bool matches = sameBytes(hashPassword(password, salt, iterations), stored) && known;
    if (matches) {
        Lock lock(*this);
        // Only prepared here; it runs after the record has been read, because it needs the id. The
        // returned record therefore still shows the failure count with this attempt in it.
        SqlStatement reset(db_, "UPDATE accounts SET failures = 0, locked_until = 0 WHERE id = ?");
        result = findAccountLocked(login, account);
        return result == kOk ? reset.bind(1, account.id).exec() : result;
    }
    return failures >= limit ? kLocked : kWrongPassword;
}

int CloudStore::countAttempt(const std::string& login, int limit, int64_t now,
                             int64_t lockedUntil, int& failures) {
    Lock lock(*this);
    // Check and count are one statement, so two processes cannot both see the last free attempt.
    // The right-hand sides use the old values, hence failures + 1, while RETURNING gives the new
    // one. The count outlives a lock-out: with a limit of 3, the first attempt after it makes 4
    // and locks again unless the password is right.
    SqlStatement count(db_,
                       "UPDATE accounts SET failures = failures + 1,"
                       " locked_until = CASE WHEN failures + 1 >= ?1 THEN ?2 ELSE 0 END"
                       " WHERE login = ?3 AND locked = 0 AND locked_until <= ?4"
                       " RETURNING failures");
    if (count.bind(1, limit).bind(2, lockedUntil).bind(3, login).bind(4, now).step()) {
        failures = count.intAt(0);
        return kOk;
    }
    if (count.result() != SQLITE_DONE) {
        return kDatabaseError;
    }
    // No row was updated, so the login is unknown, locked by hand or locked out. If the account
    // exists, it is one of the two locks.
    SqlStatement exists(db_, "SELECT 1 FROM accounts WHERE login = ?");
    if (exists.bind(1, login).step()) {
        return kLocked;
    }
    // Unknown logins are counted and locked like accounts, so "locked" tells nothing.
    SqlStatement unknown(db_,
                         "INSERT INTO login_failures(login, failures, locked_until)"
                         " VALUES(?3, 1, CASE WHEN 1 >= ?1 THEN ?2 ELSE 0 END)"
                         " ON CONFLICT(login) DO UPDATE SET failures = failures + 1,"
                         " locked_until = CASE WHEN failures + 1 >= ?1 THEN ?2 ELSE 0 END"
                         " WHERE locked_until <= ?4 RETURNING failures");
    // With a limit of 1 the very first insert already sets the lock-out. While a lock-out lasts,
    // the WHERE of the update fails, no row comes back and the answer is kLocked, as for an
    // account.
    if (unknown.bind(1, limit).bind(2, lockedUntil).bind(3, login).bind(4, now).step()) {
        failures = unknown.intAt(0);
        return kOk;
    }
    return unknown.result() == SQLITE_DONE ? kLocked : kDatabaseError;
}

int CloudStore::readPasswordHash(const std::string& login, Bytes& salt, Bytes& hash,
                                 int& iterations) {
    Lock lock(*this);
    SqlStatement query(db_, "SELECT salt, hash, iterations FROM accounts WHERE login = ?");
    if (!query.bind(1, login).step()) {
        return query.result() == SQLITE_DONE ? kNoSuchRow : kDatabaseError;
    }
    salt = query.blobAt(0);
    hash = query.blobAt(1);
    iterations = query.intAt(2);
    return kOk;
}

int CloudStore::recordLogin(int64_t accountId, const std::string& clientType, const std::string& ip,
                            const std::string& device, int64_t timeMs) {
    Lock lock(*this);
    SqlStatement insert(db_,
                        "INSERT INTO logins(account_id, time_ms, client_type, ip, device)"
                        " VALUES(?, ?, ?, ?, ?)");
    return insert.bind(1, accountId)
        .bind(2, timeMs)
        .bind(3, clientType)
        .bind(4, ip)
        .bind(5, device)
        .exec();
}

// Meant to follow recordLogin: the newest row is then the current sign-in, and OFFSET 1 skips it.
// The order is by id, so a clock that was set back does not change which one counts as latest.
int CloudStore::previousLogin(int64_t accountId, int64_t& timeMs, std::string& clientType,
                              std::string& ip) {
    Lock lock(*this);
    SqlStatement query(db_,
                       "SELECT time_ms, client_type, ip FROM logins WHERE account_id = ?"
                       " ORDER BY id DESC LIMIT 1 OFFSET 1");
    timeMs = 0;
    clientType.clear();
    ip.clear();
    // The outputs were cleared first, so an account with a single sign-in gets kNoSuchRow with a
    // zero time and empty texts.
    if (!query.bind(1, accountId).step()) {
        return query.result() == SQLITE_DONE ? kNoSuchRow : kDatabaseError;
    }
    timeMs = query.int64At(0);
    clientType = query.textAt(1);
    ip = query.textAt(2);
    return kOk;
}

int CloudStore::issueToken(int64_t accountId, const std::string& device, std::string& token) {
    Bytes random = randomBytes(kTokenBytes);
    if (random.empty()) {
        return kFailure;
    }
    token = toHex(random);
    Lock lock(*this);
    SqlStatement insert(db_,
                        "INSERT INTO tokens(hash, account_id, device, created) VALUES(?, ?, ?, ?)");
    // The hash is taken over the hex text, not the random bytes; redeemToken and revokeToken hash
    // the text they are given in the same way.
    int result = insert.bindBlob(1, sha256(token))
                     .bind(2, accountId)
                     .bind(3, device)
                     .bind(4, nowMs())
                     .exec();
    if (result != kOk) {
        // Leaves the caller no token that the database does not know.
        token.clear();
    }
    return result;
}

int CloudStore::redeemToken(const std::string& token, AccountRecord& account) {
    if (token.empty()) {
        return kInvalidArgument;
    }
    int64_t accountId = -1;
    {
        Lock lock(*this);
        SqlStatement query(db_, "SELECT account_id FROM tokens WHERE hash = ? AND created > ?");
        // The comparison is strict: a token exactly one lifetime old is refused, and a lifetime of
        // 0 refuses even one issued in this millisecond. tokenLifetimeMs takes the Lock again,
        // which works because it is recursive.
        if (!query.bindBlob(1, sha256(token)).bind(2, nowMs() - tokenLifetimeMs()).step()) {
            return query.result() == SQLITE_DONE ? kNoSuchRow : kDatabaseError;
        }
        accountId = query.int64At(0);
    }
    // The token's row stays, so it can be redeemed again until it expires, is revoked or the
    // password changes.
    int result = getAccount(accountId, account);
    if (result != kOk) {
        return result;
    }
    // Tokens obey both locks, like passwords. The record is filled in even when the answer is
    // kLocked.
    if (account.locked || account.lockedUntil > nowMs()) {
        return kLocked;
    }
    return kOk;
}

int64_t CloudStore::tokenLifetimeMs() {
    constexpr int64_t kDayMs = 24LL * 3600 * 1000;
    std::string text;
    if (getSetting(kTokenLifetimeSetting, text) != kOk) {
        return kDefaultTokenLifetimeDays * kDayMs;
    }
    char* end = nullptr;
    // "7" gives 604,800,000 ms, while "7 days" and "1.5" stop before the end of the text and give
    // 0. A number too large for long long comes back as the largest one and falls under the cap
    // below.
    const long long days = std::strtoll(text.c_str(), &end, 10);
    // A text that is no whole number of days, or none at all, makes tokens expire at once.
    if (text.empty() || *end != '\0' || days <= 0) {
        return 0;
    }
    // Compared before multiplying, so a huge number of days cannot overflow: 99999 gives the
    // lifetime of 3650 days.
    return days > kMaxTokenLifetimeDays ? kMaxTokenLifetimeDays * kDayMs : days * kDayMs;
}

int CloudStore::revokeToken(const std::string& token) {
    Lock lock(*this);
    SqlStatement remove(db_, "DELETE FROM tokens WHERE hash = ?");
    // A token that is not in the table deletes nothing, which is no error.
    return remove.bindBlob(1, sha256(token)).exec();
}

int CloudStore::getSetting(const std::string& key, std::string& value) {
    Lock lock(*this);
    SqlStatement query(db_, "SELECT value FROM settings WHERE key = ?");
    if (!query.bind(1, key).step()) {
        return query.result() == SQLITE_DONE ? kNoSuchRow : kDatabaseError;
    }
    value = query.textAt(0);
    return kOk;
}

int CloudStore::setSetting(const std::string& key, const std::string& value) {
    Lock lock(*this);
    // Inserts or overwrites in one statement, so the caller need not know whether the key exists.
    SqlStatement upsert(db_,
                        "INSERT INTO settings(key, value) VALUES(?, ?)"
                        " ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    return upsert.bind(1, key).bind(2, value).exec();
}

int CloudStore::isDeclarationSigned(int64_t accountId, const std::string& declarationId,
                                    bool& isSigned) {
    Lock lock(*this);
    SqlStatement query(db_,
                       "SELECT 1 FROM signed_declarations WHERE account_id = ?"
                       " AND declaration_id = ?");
    isSigned = query.bind(1, accountId).bind(2, declarationId).step();
    // No row is a valid answer here, with isSigned false, so only a result other than ROW or DONE
    // counts as an error.
    return query.result() == SQLITE_ROW || query.result() == SQLITE_DONE ? kOk : kDatabaseError;
}

int CloudStore::signDeclaration(int64_t accountId, const std::string& declarationId) {
    Lock lock(*this);
    // The pair is the primary key, so signing the same declaration twice keeps the one row and
    // succeeds.
    SqlStatement insert(db_,
                        "INSERT OR IGNORE INTO signed_declarations(account_id, declaration_id)"
                        " VALUES(?, ?)");
    return insert.bind(1, accountId).bind(2, declarationId).exec();
}

}  // namespace tomrel::cloud
