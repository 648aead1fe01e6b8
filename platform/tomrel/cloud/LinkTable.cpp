#include "platform/tomrel/cloud/LinkTable.h"

#include <sqlite3.h>

#include "foundation/KeyStore.h"
#include "foundation/StrUtil.h"
#include "platform/win32/Random.h"

namespace tomrel::cloud {
namespace {

const char* const kLinkColumns =
    "code, node_id, owner_id, creator_id, role, access_mode, access_code, email,"
    " effective_at, expire_at, created_at, reachable";

[[maybe_unused]] const bool kSchemaRegistered = [] {
    CloudStore::registerTables(
        "links",
        {
            "CREATE TABLE IF NOT EXISTS links (code TEXT PRIMARY KEY, node_id INTEGER NOT NULL,"
            " owner_id INTEGER NOT NULL, creator_id INTEGER NOT NULL, role TEXT NOT NULL,"
            " access_mode TEXT NOT NULL, access_code TEXT NOT NULL DEFAULT '', email TEXT NOT"
            " NULL DEFAULT '', effective_at INTEGER NOT NULL DEFAULT 0, expire_at INTEGER NOT"
            " NULL DEFAULT 0, created_at INTEGER NOT NULL, reachable INTEGER NOT NULL DEFAULT 0)",
            "CREATE INDEX IF NOT EXISTS links_by_node ON links (node_id, created_at)",
            "CREATE INDEX IF NOT EXISTS links_by_creator ON links (creator_id, created_at)",
        });
    return true;
}();

// The stored form of an access code: empty stays empty; a code that cannot be encrypted
// is not stored at all.
int sealCode(const std::string& plain, std::string& sealed) {
    sealed.clear();
    if (plain.empty()) {
        return kOk;
    }
    sealed = wideToUtf8(KeyStoreEncrypt(utf8ToWide(plain)));
    return sealed.empty() ? kFailure : kOk;
}

std::string openCode(const std::string& sealed) {
    return sealed.empty() ? std::string() : wideToUtf8(KeyStoreDecrypt(utf8ToWide(sealed)));
}

void readLink(const SqlStatement& statement, LinkRow& row) {
    row.code = statement.textAt(0);
    row.nodeId = statement.int64At(1);
    row.ownerId = statement.int64At(2);
    row.creatorId = statement.int64At(3);
    row.role = statement.textAt(4);
    row.accessMode = statement.textAt(5);
    row.accessCode = openCode(statement.textAt(6));
    row.email = statement.textAt(7);
    row.effectiveAt = statement.int64At(8);
    row.expireAt = statement.int64At(9);
    row.createdAt = statement.int64At(10);
    row.reachable = statement.int64At(11) != 0;
}

int countOfNode(sqlite3* db, int64_t nodeId, int64_t& count) {
    SqlStatement statement(db, "SELECT COUNT(*) FROM links WHERE node_id=?1");
    statement.bind(1, nodeId);
    if (!statement.step()) {
        return kDatabaseError;
    }
    count = statement.int64At(0);
    return kOk;
}

int dropStalePending(sqlite3* db, int64_t nodeId, int64_t createdBefore) {
    SqlStatement statement(db,
                           "DELETE FROM links WHERE node_id=?1 AND reachable=0 AND"
                           " created_at < ?2");
    statement.bind(1, nodeId).bind(2, createdBefore);
    return statement.exec();
}

int insertLink(sqlite3* db, const LinkRow& row, const std::string& sealed) {
    std::string sql = std::string("INSERT INTO links (") + kLinkColumns +
                      ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)";
    SqlStatement statement(db, sql.c_str());
    statement.bind(1, row.code).bind(2, row.nodeId).bind(3, row.ownerId);
    statement.bind(4, row.creatorId).bind(5, row.role).bind(6, row.accessMode);
    statement.bind(7, sealed).bind(8, row.email).bind(9, row.effectiveAt);
    statement.bind(10, row.expireAt).bind(11, row.createdAt).bind(12, row.reachable ? 1 : 0);
    return statement.exec();
}

}  // namespace

std::string newLinkCode() {
    static const char kAlphabet[] =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    constexpr unsigned kAlphabetSize = sizeof(kAlphabet) - 1;
    // Bytes at or above this bound are dropped so every character is equally likely.
    constexpr unsigned kUnbiasedBound = 256 - 256 % kAlphabetSize;
    std::string code;
    while (code.size() < kLinkCodeLength) {
        unsigned char bytes[32];
        if (!win32::randomBytes(bytes, sizeof(bytes))) {
            return std::string();
        }
        for (unsigned char byte : bytes) {
            if (byte < kUnbiasedBound && code.size() < kLinkCodeLength) {
                code += kAlphabet[byte % kAlphabetSize];
            }
        }
    }
    return code;
}

int LinkTable::create(LinkRow& row) {
    std::string sealed;
    if (sealCode(row.accessCode, sealed) != kOk) {
        return kFailure;
    }
    std::string code = newLinkCode();
    if (code.empty()) {
        return kFailure;
    }
    return store_->transaction([&](sqlite3* db) -> int {
        int result = dropStalePending(db, row.nodeId, row.createdAt - kPendingLinkLifetime);
        int64_t count = 0;
        if (result == kOk) {
            result = countOfNode(db, row.nodeId, count);
        }
        if (result != kOk) {
            return result;
        }
        if (count >= kMaxLinksPerNode) {
            return kTooManyLinks;
        }
        row.code = code;
        return insertLink(db, row, sealed);
    });
}

int LinkTable::get(const std::string& code, LinkRow& row) {
    CloudStore::Lock lock(*store_);
    std::string sql = std::string("SELECT ") + kLinkColumns + " FROM links WHERE code=?1";
    SqlStatement statement(lock.db(), sql.c_str());
    statement.bind(1, code);
    if (statement.step()) {
        readLink(statement, row);
        return kOk;
    }
    return statement.result() == SQLITE_DONE ? kLinkMissing : kDatabaseError;
}

int LinkTable::listOfNode(int64_t nodeId, bool reachableOnly, int64_t offset, int64_t limit,
                          std::vector<LinkRow>& rows) {
    if (offset < 0 || limit < 0) {
        return kInvalidArgument;
    }
    CloudStore::Lock lock(*store_);
    std::string sql = std::string("SELECT ") + kLinkColumns +
                      " FROM links WHERE node_id=?1 AND (reachable=1 OR ?2=0) ORDER BY"
                      " created_at DESC, rowid DESC LIMIT ?3 OFFSET ?4";
    SqlStatement statement(lock.db(), sql.c_str());
    statement.bind(1, nodeId).bind(2, reachableOnly ? 1 : 0);
    statement.bind(3, limit == 0 ? int64_t(-1) : limit).bind(4, offset);
    return readRows(statement, rows, readLink);
}

int LinkTable::listOfCreator(int64_t creatorId, std::vector<LinkRow>& rows) {
    CloudStore::Lock lock(*store_);
    std::string sql = std::string("SELECT ") + kLinkColumns +
                      " FROM links WHERE creator_id=?1 AND reachable=1 AND node_id IN"
                      " (SELECT id FROM nodes) ORDER BY created_at DESC, rowid DESC";
    SqlStatement statement(lock.db(), sql.c_str());
    statement.bind(1, creatorId);
    return readRows(statement, rows, readLink);
}

int LinkTable::update(const LinkRow& row) {
    std::string sealed;
    if (sealCode(row.accessCode, sealed) != kOk) {
        return kFailure;
    }
    return store_->transaction([&](sqlite3* db) -> int {
        SqlStatement statement(db,
                               "UPDATE links SET role=?2, access_mode=?3, access_code=?4,"
                               " email=?5, effective_at=?6, expire_at=?7, reachable=?8 WHERE"
                               " code=?1");
        statement.bind(1, row.code).bind(2, row.role).bind(3, row.accessMode);
        statement.bind(4, sealed).bind(5, row.email).bind(6, row.effectiveAt);
        statement.bind(7, row.expireAt).bind(8, row.reachable ? 1 : 0);
        int result = statement.exec();
        if (result == kOk && sqlite3_changes(db) == 0) {
            return kLinkMissing;
        }
        return result;
    });
}

int LinkTable::remove(const std::string& code) {
    return store_->transaction([&](sqlite3* db) -> int {
        SqlStatement statement(db, "DELETE FROM links WHERE code=?1");
        statement.bind(1, code);
        int result = statement.exec();
        if (result == kOk && sqlite3_changes(db) == 0) {
            return kLinkMissing;
        }
        return result;
    });
}

int LinkTable::removeOfNode(int64_t nodeId, int& removed) {
    return store_->transaction([&](sqlite3* db) -> int {
        SqlStatement statement(db, "DELETE FROM links WHERE node_id=?1");
        statement.bind(1, nodeId);
        int result = statement.exec();
        removed = result == kOk ? sqlite3_changes(db) : 0;
        return result;
    });
}

}  // namespace tomrel::cloud
