/*
 * Exercises the SQLite-backed cloud store through its public calls: opening a folder, accounts and
 * passwords, tokens, blob files, transactions, and the checkpoints of its write-ahead log. The
 * fixture gives each test a new temporary folder, and several stores opened on it act as several
 * processes sharing one cloud. Tests that need SQL take a Lock or ReadLock first and run
 * SqlStatement on the connection that lock hands out. The clock and extra schemas are set by
 * static calls on CloudStore, not on one store.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/tomrel/cloud/CloudStore.h"
#include "platform/win32/DriveTable.h"
#include "testing/TestEnvironment.h"

namespace tomrel::cloud {
namespace {

class CloudStoreTest : public ::testing::Test {
protected:
    // A failed open is reported here but still returned as null, because ASSERT macros cannot be
    // used in a function that returns a value. Tests that would go on to dereference it can check
    // for null themselves.
    std::shared_ptr<CloudStore> openStore() {
        // Starts as a value other than kOk, so an open that never writes its result is noticed.
        int result = -1;
        std::shared_ptr<CloudStore> store = CloudStore::open(dir_.path(), result);
        EXPECT_EQ(kOk, result);
        return store;
    }

    // googletest builds a new fixture object for each test, so no rows carry over. Stores held in
    // a test body are released before this member is destroyed.
    orvane::testing::TempDir dir_{"cloud"};
};

TEST_F(CloudStoreTest, OpenNeedsAnExistingFolder) {
    int result = 0;
    EXPECT_EQ(nullptr, CloudStore::open(dir_.file("missing"), result));
    EXPECT_EQ(kFolderMissing, result);
    // An empty path is answered like a missing folder, not taken as the current directory.
    EXPECT_EQ(nullptr, CloudStore::open("", result));
    EXPECT_EQ(kFolderMissing, result);
    ASSERT_NE(nullptr, openStore());
    EXPECT_TRUE(orvane::testing::fileExists(dir_.file("cloud.db")));
}

// A configured CloudFolder may be a host path or a Windows path below a drive.
TEST_F(CloudStoreTest, TheConfiguredFolderIsAHostOrAWindowsPath) {
    // With the variable empty, the configured folder decides the result.
    orvane::testing::setEnv("ORVANE_CLOUD_DIR", "");
    EXPECT_EQ("/srv/orvane/cloud", CloudStore::resolveFolder(L"/srv/orvane/cloud"));
    std::string host;
    // The expected path comes from the same drive mapping instead of a literal, since where C:
    // lies on the host depends on the environment.
    ASSERT_EQ(0u, win32::toHostPath(L"C:\\Cloud", host));
    EXPECT_EQ(host, CloudStore::resolveFolder(L"C:\\Cloud"));
    // Backslashes without a drive are not simply flipped into a host path.
    EXPECT_NE("/srv/orvane/cloud", CloudStore::resolveFolder(L"\\srv\\orvane\\cloud"));
}

TEST_F(CloudStoreTest, RegisteredTablesAreMadeWithTheSchema) {
    // Registered before the open, since the tables are made along with the schema as the store
    // opens. IF NOT EXISTS lets the callback run again on a database that already has the table.
    CloudStore::registerSchema("test-extra", [](sqlite3* db) {
        return sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS extra_rows (id INTEGER PRIMARY KEY)",
                            nullptr, nullptr, nullptr) == SQLITE_OK
                   ? kOk
                   : kDatabaseError;
    });
    auto store = openStore();
    ASSERT_NE(nullptr, store);
    CloudStore::Lock lock(*store);
    SqlStatement insert(lock.db(), "INSERT INTO extra_rows(id) VALUES(?)");
    EXPECT_EQ(kOk, insert.bind(1, int64_t{7}).exec());
}

TEST_F(CloudStoreTest, AccountsAreUniqueRegardlessOfCase) {
    auto store = openStore();
    AccountRecord first;
    ASSERT_EQ(kOk, store->createAccount("Dana", "", "pw", first));
    EXPECT_EQ("Dana", first.displayName);  // the login stands in for a missing name
    AccountRecord second;
    // Only the case of the login differs; another display name does not make it a new account.
    EXPECT_EQ(kExists, store->createAccount("dana", "Other", "pw", second));

    struct Case {
        std::string login;
        std::string password;
    };
    // Each entry breaks one rule: empty login, control character, 129 characters, empty password,
    // embedded NUL. The explicit length 5 keeps the NUL and the x after it; built from the literal
    // alone, the string would end at "nul".
    const Case refused[] = {{"", "pw"},
                            {"tab\tname", "pw"},
                            {std::string(129, 'a'), "pw"},
                            {"eve", ""},
                            {std::string("nul\0x", 5), "pw"}};
    for (const Case& c : refused) {
        AccountRecord account;
        EXPECT_EQ(kInvalidArgument, store->createAccount(c.login, "", c.password, account))
            << c.login.size();
    }

    AccountRecord other;
    ASSERT_EQ(kOk, store->createAccount("abe", "Abe", "pw", other));
    std::vector<AccountRecord> accounts;
    ASSERT_EQ(kOk, store->listAccounts(accounts));
    // Two rows show that the refused logins left nothing behind. "abe" comes first although it was
    // created second and byte order would put 'D' (68) before 'a' (97), so the listing ignores
    // case.
    ASSERT_EQ(2u, accounts.size());
    EXPECT_EQ("abe", accounts[0].login);
    EXPECT_NE(accounts[0].id, accounts[1].id);
}

TEST_F(CloudStoreTest, SpacesShareOneIdSequence) {
    auto store = openStore();
    AccountRecord account;
    ASSERT_EQ(kOk, store->createAccount("fay", "", "pw", account));
    int64_t team = -1;
    // The callback's result decides the outcome: kOk commits, another code rolls back and is
    // returned to the caller. newSpace reports success by a positive id, so it is turned into a
    // result code here.
    ASSERT_EQ(kOk, store->transaction([&](sqlite3* db) {
        team = store->newSpace(db, 2, "Team");
        return team > 0 ? kOk : kDatabaseError;
    }));
    // Checked in both directions, against the account made before the space and the one made after
    // it, so an id never stands for both.
    EXPECT_NE(account.id, team);
    AccountRecord next;
    ASSERT_EQ(kOk, store->createAccount("gus", "", "pw", next));
    EXPECT_NE(team, next.id);
}

TEST_F(CloudStoreTest, FailedTransactionLeavesNothing) {
    auto store = openStore();
    // The callback's own code comes back unchanged, so callers can tell why their transaction was
    // given up.
    EXPECT_EQ(kFailure, store->transaction([&](sqlite3* db) {
        store->newSpace(db, 2, "rolled back");
        return kFailure;
    }));
    CloudStore::Lock lock(*store);
    SqlStatement count(lock.db(), "SELECT COUNT(*) FROM spaces");
    ASSERT_TRUE(count.step());
    // Counts the whole table, so it also relies on a new cloud having no rows in spaces.
    EXPECT_EQ(0, count.int64At(0));
}

// Write-ahead log synced at checkpoints, not at every commit; a commit is still seen by the
// next connection, also after the store is closed.
TEST_F(CloudStoreTest, CommitsUseTheLogAndOutliveTheConnection) {
    {
        // The outer block drops the test's only reference to the store before the folder is opened
        // again, so the row has to come from the files.
        auto store = openStore();
        {
            CloudStore::Lock lock(*store);
            SqlStatement mode(lock.db(), "PRAGMA journal_mode");
            ASSERT_TRUE(mode.step());
            EXPECT_EQ("wal", mode.textAt(0));
            SqlStatement sync(lock.db(), "PRAGMA synchronous");
            ASSERT_TRUE(sync.step());
            EXPECT_EQ(1, sync.int64At(0));  // NORMAL
        }
        EXPECT_EQ(kOk, store->transaction([&](sqlite3* db) {
            return store->newSpace(db, 2, "kept") > 0 ? kOk : kFailure;
        }));
    }
    auto reopened = openStore();
    CloudStore::Lock lock(*reopened);
    SqlStatement count(lock.db(), "SELECT COUNT(*) FROM spaces WHERE name='kept'");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(1, count.int64At(0));
}

TEST_F(CloudStoreTest, TokensAreRedeemedOnlyWhileKept) {
    auto store = openStore();
    AccountRecord account;
    ASSERT_EQ(kOk, store->createAccount("hal", "", "pw", account));
    std::string token;
    ASSERT_EQ(kOk, store->issueToken(account.id, "host", token));
    EXPECT_EQ(64u, token.size());
    AccountRecord redeemed;
    ASSERT_EQ(kOk, store->redeemToken(token, redeemed));
    EXPECT_EQ(account.id, redeemed.id);
    // One extra character makes the token unknown, so a matching prefix is not enough. An unknown
    // token is kNoSuchRow, while an empty one is refused as an argument.
    EXPECT_EQ(kNoSuchRow, store->redeemToken(token + "0", redeemed));
    EXPECT_EQ(kInvalidArgument, store->redeemToken("", redeemed));

    ASSERT_EQ(kOk, store->setLocked("hal", true));
    // The lock is reported as such: the token is still found, but its account may not use it. A
    // revoked token, in contrast, is no longer found at all.
    EXPECT_EQ(kLocked, store->redeemToken(token, redeemed));
    ASSERT_EQ(kOk, store->setLocked("hal", false));
    ASSERT_EQ(kOk, store->revokeToken(token));
    EXPECT_EQ(kNoSuchRow, store->redeemToken(token, redeemed));
}

// The clock is a plain function without state of its own, so the time it reports lives in this
// global, in milliseconds.
int64_t g_testNow = 1000000;
int64_t testClock() { return g_testNow; }

TEST_F(CloudStoreTest, TokensExpireAndGoWithAPasswordChange) {
    // Set before the store is opened, so the store never sees the real time during this test.
    CloudStore::setClock(&testClock);
    auto store = openStore();
    AccountRecord account;
    ASSERT_EQ(kOk, store->createAccount("hal", "", "pw", account));
    constexpr int64_t kDay = 24LL * 3600 * 1000;
    // The rows depend on their order, since a setting stays in the store for later rows: the unset
    // ones must come first. The limit itself is already too old: with "2", a token of 1 day is
    // redeemed and one of 2 days is not. Unset behaves as 30 days. Zero, non-numbers and "1d"
    // refuse even a token of age 0, and 99999999 does not buy 4000 days.
    struct Case {
        const char* setting;  // null: unset
        int64_t age;
        int expected;
    } cases[] = {
        {nullptr, 29 * kDay, kOk},        {nullptr, 30 * kDay, kNoSuchRow},
        {"2", 1 * kDay, kOk},             {"2", 2 * kDay, kNoSuchRow},
        {"0", 0, kNoSuchRow},             {"x", 0, kNoSuchRow},
        {"1d", 0, kNoSuchRow},            {"99999999", 4000 * kDay, kNoSuchRow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting ? c.setting : "unset") + " " + std::to_string(c.age));
        if (c.setting) {
            ASSERT_EQ(kOk, store->setSetting(kTokenLifetimeSetting, c.setting));
        }
        std::string token;
        ASSERT_EQ(kOk, store->issueToken(account.id, "host", token));
        // The clock moves after the token is issued, so the token's age is exactly c.age. It only
        // moves forward and is not put back between rows.
        g_testNow += c.age;
        AccountRecord redeemed;
        EXPECT_EQ(c.expected, store->redeemToken(token, redeemed));
    }

    std::string kept;
    std::string other;
    // The last row left a lifetime under which tokens are refused, so a working one is needed
    // before testing the password change.
    ASSERT_EQ(kOk, store->setSetting(kTokenLifetimeSetting, "30"));
    ASSERT_EQ(kOk, store->issueToken(account.id, "host", kept));
    AccountRecord second;
    ASSERT_EQ(kOk, store->createAccount("ida", "", "pw", second));
    ASSERT_EQ(kOk, store->issueToken(second.id, "host", other));
    ASSERT_EQ(kOk, store->setPassword(account.id, "new"));
    AccountRecord redeemed;
    EXPECT_EQ(kNoSuchRow, store->redeemToken(kept, redeemed));
    EXPECT_EQ(kOk, store->redeemToken(other, redeemed)) << "only that account's tokens go";
    // The clock is shared by all stores in the process, so the test's one must not stay behind for
    // later tests.
    CloudStore::setClock(nullptr);
}

TEST_F(CloudStoreTest, UnknownLoginsAreCountedAndLockedLikeAccounts) {
    auto store = openStore();
    AccountRecord account;
    ASSERT_EQ(kOk, store->createAccount("hal", "", "pw", account));
    // "mallory" has no account, yet must get the same answers as "hal", so the answers do not tell
    // which logins exist.
    for (const char* login : {"hal", "mallory"}) {
        SCOPED_TRACE(login);
        std::vector<int> answers;
        for (int attempt = 0; attempt < 4; ++attempt) {
            answers.push_back(store->checkPassword(login, "guess", 3, 60, account));
        }
        // With a limit of 3, the third wrong guess is itself answered kLocked: two plain refusals,
        // then locked from there on.
        EXPECT_EQ((std::vector<int>{kWrongPassword, kWrongPassword, kLocked, kLocked}), answers);
    }
    // Failures are counted per login, so a new name starts at zero even after the others were
    // locked. An empty password is an ordinary wrong guess here, not an invalid argument.
    EXPECT_EQ(kWrongPassword, store->checkPassword("MALLORY2", "", 3, 60, account));
}

// Guesses from several processes (a connection each): no more than the limit reach the hash.
TEST_F(CloudStoreTest, ConcurrentGuessesStopAtTheLimit) {
    std::vector<std::shared_ptr<CloudStore>> stores;
    for (int i = 0; i < 4; ++i) {
        stores.push_back(openStore());
    }
    AccountRecord account;
    ASSERT_EQ(kOk, stores[0]->createAccount("hal", "", "right", account));
    constexpr int kLimit = 5;
    std::atomic<int> wrong{0};
    std::atomic<int> locked{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 40; ++t) {
        threads.emplace_back([&, t] {
            AccountRecord seen;
            // 40 threads spread over 4 connections by t % 4, ten on each, so guesses race both
            // within a store and between stores.
            const int answer = stores[t % stores.size()]->checkPassword("hal", "guess", kLimit,
                                                                        60, seen);
            (answer == kWrongPassword ? wrong : locked)++;
            // The counting above puts every answer other than kWrongPassword under locked; this
            // check keeps a database error from passing as a lock.
            EXPECT_TRUE(answer == kWrongPassword || answer == kLocked) << answer;
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // The guess that reaches the limit already answers kLocked, so with a limit of 5 exactly 4 are
    // wrong and 36 locked, in whatever order the threads run. Counting that is not atomic across
    // connections would let more through.
    EXPECT_EQ(kLimit - 1, wrong.load());
    EXPECT_EQ(40 - (kLimit - 1), locked.load());
    // The right password is refused too while the lock holds, and through another connection than
    // some guesses used: the lock is kept in the database.
    EXPECT_EQ(kLocked, stores[1]->checkPassword("hal", "right", kLimit, 60, account));
}

TEST_F(CloudStoreTest, BlobsAppearOnlyWhenCommitted) {
    auto store = openStore();
    int64_t id = store->newBlobId();
    ASSERT_GT(id, 0);
    // An id is used up by asking for it, even when no blob is ever written under it.
    EXPECT_NE(id, store->newBlobId());
    std::string temp = store->tempBlobPath(id);
    // Temporary names differ from call to call for the same id, so two writers do not overwrite
    // each other's unfinished file.
    EXPECT_NE(temp, store->tempBlobPath(id));
    orvane::testing::writeFile(temp, "content");
    EXPECT_FALSE(orvane::testing::fileExists(store->blobPath(id)));
    ASSERT_EQ(kOk, store->commitBlob(temp, id));
    EXPECT_FALSE(orvane::testing::fileExists(temp));
    EXPECT_EQ("content", orvane::testing::readFile(store->blobPath(id)));
    // A finished blob is never replaced: a version may name it.
    std::string again = store->tempBlobPath(id);
    orvane::testing::writeFile(again, "other content");
    EXPECT_EQ(kExists, store->commitBlob(again, id));
    EXPECT_EQ("content", orvane::testing::readFile(store->blobPath(id)));
    // After a refused commit the caller clears away its own temporary file.
    EXPECT_EQ(kOk, store->removeBlobFile(again));
    EXPECT_EQ(kOk, store->removeBlobFile(store->blobPath(id)));
    // Removing a file that is already gone is also kOk, so a cleanup can be repeated.
    EXPECT_EQ(kOk, store->removeBlobFile(store->blobPath(id)));
    EXPECT_FALSE(orvane::testing::fileExists(store->blobPath(id)));
}

// The program and the admin command each hold a connection; writes of both go through.
TEST_F(CloudStoreTest, TwoConnectionsWriteAtOnce) {
    auto program = openStore();
    auto admin = openStore();
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            // Two threads share each connection, which tests the locking inside a store as well as
            // between the two.
            CloudStore& store = t % 2 == 0 ? *program : *admin;
            for (int i = 0; i < 20; ++i) {
                std::string key = "k" + std::to_string(t) + "-" + std::to_string(i);
                // SQLite lets one connection write at a time, so the store has to wait for the
                // other's write; a busy error reaching the caller counts as a failure. Keys are
                // unique per thread and round, so the read below must find this very value.
                if (store.setSetting(key, "v") != kOk) {
                    ++failures;
                }
                std::string value;
                if (store.getSetting(key, value) != kOk || value != "v") {
                    ++failures;
                }
                if (store.newBlobId() <= 0) {
                    ++failures;
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(0, failures.load());
}

TEST_F(CloudStoreTest, CachedStatementsStartUnboundAndServeNestedUse) {
    auto store = openStore();
    ASSERT_NE(nullptr, store);
    ASSERT_EQ(kOk, store->setSetting("a", "1"));
    ASSERT_EQ(kOk, store->setSetting("b", "2"));
    CloudStore::Lock lock(*store);
    const char* const select = "SELECT value FROM settings WHERE key = ?";
    {
        SqlStatement first(lock.db(), select);
        // Left on its row without a reset, so the cached statement for this text is still in use
        // when the next one is made.
        ASSERT_TRUE(first.bind(1, std::string("a")).step());
        // The same text while the first is still stepping gets a statement of its own.
        SqlStatement nested(lock.db(), select);
        ASSERT_TRUE(nested.bind(1, std::string("b")).step());
        EXPECT_EQ("2", nested.textAt(0));
        // The outer row is still readable after the nested statement ran. Sharing one statement
        // would have rebound it and given "2".
        EXPECT_EQ("1", first.textAt(0));
    }
    // Given back reset and unbound: an unbound key matches nothing.
    SqlStatement again(lock.db(), select);
    // An unbound parameter is NULL in SQLite, and key = NULL is true for no row. A binding to "a"
    // or "b" left over from the block would find one.
    EXPECT_FALSE(again.step());
    // step() is false at the end of the rows but gives no reason, so the result is checked to rule
    // out an error.
    EXPECT_EQ(kOk, again.endResult());
}

TEST_F(CloudStoreTest, ReadersSeeCommittedRowsAndWritersTheirOwn) {
    auto store = openStore();
    ASSERT_NE(nullptr, store);
    ASSERT_EQ(kOk, store->setSetting("k", "old"));
    // Takes a new ReadLock on each call, so each call sees the state as of that moment, unless its
    // thread has a transaction open.
    auto readValue = [&] {
        CloudStore::ReadLock read(*store);
        SqlStatement s(read.db(), "SELECT value FROM settings WHERE key = 'k'");
        return s.step() ? s.textAt(0) : std::string();
    };
    std::string seenByOther;
    std::string seenInside;
    ASSERT_EQ(kOk, store->transaction([&](sqlite3* db) {
        SqlStatement(db, "UPDATE settings SET value = 'new' WHERE key = 'k'").exec();
        // Another thread reads outside the writers' lock, and sees what was committed.
        std::thread other([&] { seenByOther = readValue(); });
        // Joined while the transaction is still open: if readers waited for the writers' lock,
        // this would never return.
        other.join();
        // The same lambda on the thread that owns the transaction has to see its uncommitted
        // update.
        seenInside = readValue();
        return kOk;
    }));
    EXPECT_EQ("old", seenByOther);
    EXPECT_EQ("new", seenInside);
    EXPECT_EQ("new", readValue());
    // One read lock is one snapshot, even when a write commits in between.
    CloudStore::ReadLock read(*store);
    SqlStatement before(read.db(), "SELECT value FROM settings WHERE key = 'k'");
    // SQLite fixes a deferred read transaction's snapshot at its first read, so a row is read
    // before the other thread writes. Resetting the statement afterwards must not end the
    // snapshot, which belongs to the lock.
    ASSERT_TRUE(before.step());
    before.reset();
    std::thread writer([&] { EXPECT_EQ(kOk, store->setSetting("k", "newer")); });
    writer.join();
    SqlStatement after(read.db(), "SELECT value FROM settings WHERE key = 'k'");
    ASSERT_TRUE(after.step());
    EXPECT_EQ("new", after.textAt(0));
}

TEST_F(CloudStoreTest, TheWalIsCheckpointedOutsideTheWritersLock) {
    auto store = openStore();
    ASSERT_NE(nullptr, store);
    // Twice SQLite's usual 4096-byte page, so each commit adds several pages to the log. A log
    // file that never started over would end up above 12 MB, well past the 8 MB allowed below.
    const std::string value(8192, 'v');
    for (int i = 0; i < 1500; ++i) {
        ASSERT_EQ(kOk, store->setSetting("k" + std::to_string(i), value));
    }
    // 12 MB were committed; checkpoints let the log start over instead of growing.
    EXPECT_LT(std::filesystem::file_size(dir_.file("cloud.db-wal")), 8u * 1024 * 1024);
    std::string read;
    ASSERT_EQ(kOk, store->getSetting("k1499", read));
    EXPECT_EQ(value, read);
}

// A reader that keeps an old state in the log stops it from starting over: checkpoints
// still come once per 1,000 new pages, not after every commit.
TEST_F(CloudStoreTest, AReaderHoldingTheLogDoesNotMakeEveryCommitCheckpoint) {
    auto store = openStore();
    ASSERT_NE(nullptr, store);
    ASSERT_EQ(kOk, store->setSetting("first", "value"));
    sqlite3* reader = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(dir_.file("cloud.db").c_str(), &reader));
    // BEGIN alone takes no snapshot in SQLite; the SELECT does, and the transaction then holds it
    // until the COMMIT at the end.
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM settings;", nullptr,
                                      nullptr, nullptr));
    const std::string value(8192, 'v');
    for (int i = 0; i < 1500; ++i) {
        ASSERT_EQ(kOk, store->setSetting("k" + std::to_string(i), value));
    }
    // The log never started over, so its size tells the pages written (frames of a page
    // and a 24-byte header after a 32-byte file header).
    const int64_t frames =
        (static_cast<int64_t>(std::filesystem::file_size(dir_.file("cloud.db-wal"))) - 32) /
        (4096 + 24);
    // Makes sure enough was written for the bounds below to mean something: at least three
    // checkpoints' worth.
    ASSERT_GT(frames, 3000);
    // One run of slack either way: 4600 frames, for example, allow 3 to 5 checkpoints. One after
    // each commit past the threshold would give far more.
    EXPECT_GE(store->checkpointsRun(), frames / 1000 - 1);
    EXPECT_LE(store->checkpointsRun(), frames / 1000 + 1);
    sqlite3_exec(reader, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
}

// A thread that others wait for commits without syncing: the checkpoint its commits make
// due runs once, as its scope ends, and the log's pages are all in the database after it.
TEST_F(CloudStoreTest, ACheckpointMadeDueInACheckpointLaterScopeRunsAtItsEnd) {
    auto store = openStore();
    ASSERT_NE(nullptr, store);
    const std::string value(8192, 'v');
    {
        CloudStore::CheckpointLater later(*store);
        for (int i = 0; i < 600; ++i) {
            ASSERT_EQ(kOk, store->setSetting("k" + std::to_string(i), value));
        }
        // 600 values of two pages or more are over 1,000 pages, so a checkpoint is already due
        // here and is only being held back by the scope.
        EXPECT_EQ(0, store->checkpointsRun());
    }
    EXPECT_EQ(1, store->checkpointsRun());
    // Everything committed so far is in the database file: a copy of it alone holds it.
    const std::filesystem::path copy = dir_.file("copy.db");
    // Copied without its log, so a row still only in cloud.db-wal would be missing from the count.
    std::filesystem::copy_file(dir_.file("cloud.db"), copy);
    sqlite3* alone = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(copy.c_str(), &alone));
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(SQLITE_OK,
              sqlite3_prepare_v2(alone, "SELECT count(*) FROM settings WHERE key LIKE 'k%'", -1,
                                 &count, nullptr));
    ASSERT_EQ(SQLITE_ROW, sqlite3_step(count));
    EXPECT_EQ(600, sqlite3_column_int(count, 0));
    // The statement must be finalized first; sqlite3_close refuses to close a connection that
    // still has one.
    sqlite3_finalize(count);
    sqlite3_close(alone);
}

}  // namespace
}  // namespace tomrel::cloud
