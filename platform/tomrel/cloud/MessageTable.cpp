#include "platform/tomrel/cloud/MessageTable.h"

#include <sqlite3.h>

#include <algorithm>

#include "platform/tomrel/cloud/NodeTable.h"

namespace tomrel::cloud {
namespace {

const char* const kMessageColumns =
    "m.id, m.receiver_id, m.sender_id, m.sender_name, m.kind, m.state, m.time, m.node_id,"
    " m.node_name, m.node_type, m.space_id, m.space_name, m.role_name, m.announcement_id,"
    " COALESCE(a.title, '')";
const char* const kMessageFrom =
    " FROM messages m LEFT JOIN announcements a ON a.id = m.announcement_id";

[[maybe_unused]] const bool kSchemaRegistered = [] {
    CloudStore::registerTables(
        "messages",
        {
            "CREATE TABLE IF NOT EXISTS messages (id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " receiver_id INTEGER NOT NULL, sender_id INTEGER NOT NULL, sender_name TEXT NOT NULL,"
            " kind INTEGER NOT NULL, state INTEGER NOT NULL DEFAULT 1, time INTEGER NOT NULL,"
            " node_id INTEGER NOT NULL DEFAULT -1, node_name TEXT NOT NULL DEFAULT '',"
            " node_type INTEGER NOT NULL DEFAULT 1, space_id INTEGER NOT NULL DEFAULT -1,"
            " space_name TEXT NOT NULL DEFAULT '', role_name TEXT NOT NULL DEFAULT '',"
            " announcement_id INTEGER NOT NULL DEFAULT -1)",
            "CREATE INDEX IF NOT EXISTS messages_by_receiver ON messages (receiver_id, id)",
            "CREATE TABLE IF NOT EXISTS announcements (id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " title TEXT NOT NULL, time INTEGER NOT NULL)",
        });
    return true;
}();

// Cuts at kMaxMessageText bytes without splitting a UTF-8 sequence.
std::string bounded(const std::string& text) {
    if (text.size() <= kMaxMessageText) {
        return text;
    }
    size_t end = kMaxMessageText;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}

bool knownKind(int32_t kind) { return kind >= kMessageShare && kind <= kMessageAnnouncement; }

int insertMessage(sqlite3* db, MessageRow& row) {
    SqlStatement insert(db,
                        "INSERT INTO messages (receiver_id, sender_id, sender_name, kind, state,"
                        " time, node_id, node_name, node_type, space_id, space_name, role_name,"
                        " announcement_id) VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?)");
    int result = insert.bind(1, row.receiverId)
                     .bind(2, row.senderId)
                     .bind(3, bounded(row.senderName))
                     .bind(4, row.kind)
                     .bind(5, row.time)
                     .bind(6, row.nodeId)
                     .bind(7, bounded(row.nodeName))
                     .bind(8, row.nodeType)
                     .bind(9, row.spaceId)
                     .bind(10, bounded(row.spaceName))
                     .bind(11, bounded(row.roleName))
                     .bind(12, row.announcementId)
                     .exec();
    if (result != kOk) {
        return result;
    }
    row.id = sqlite3_last_insert_rowid(db);
    row.state = kMessageUnread;
    return kOk;
}

void readMessage(const SqlStatement& query, MessageRow& row) {
    row.id = query.int64At(0);
    row.receiverId = query.int64At(1);
    row.senderId = query.int64At(2);
    row.senderName = query.textAt(3);
    row.kind = query.intAt(4);
    row.state = query.intAt(5);
    row.time = query.int64At(6);
    row.nodeId = query.int64At(7);
    row.nodeName = query.textAt(8);
    row.nodeType = query.intAt(9);
    row.spaceId = query.int64At(10);
    row.spaceName = query.textAt(11);
    row.roleName = query.textAt(12);
    row.announcementId = query.int64At(13);
    row.title = query.textAt(14);
}

int readAll(SqlStatement& query, std::list<MessageRow>& rows) {
    while (query.step()) {
        MessageRow row;
        readMessage(query, row);
        rows.push_back(std::move(row));
    }
    return query.result() == SQLITE_DONE ? kOk : kDatabaseError;
}

}  // namespace

int postMessage(CloudStore& store, MessageRow& row) {
    if (!knownKind(row.kind) || row.receiverId <= 0) {
        return kInvalidArgument;
    }
    if (row.time == 0) {
        row.time = currentFileTime();
    }
    CloudStore::Lock lock(store);
    if (!CloudStore::accountExists(lock.db(), row.receiverId)) {
        return kInvalidArgument;
    }
    return insertMessage(lock.db(), row);
}

int postAnnouncement(CloudStore& store, const std::string& senderName, const std::string& title,
                     int64_t& announcementId) {
    if (title.empty()) {
        return kInvalidArgument;
    }
    const int64_t now = currentFileTime();
    return store.transaction([&](sqlite3* db) {
        SqlStatement insert(db, "INSERT INTO announcements (title, time) VALUES (?, ?)");
        if (insert.bind(1, bounded(title)).bind(2, now).exec() != kOk) {
            return static_cast<int>(kDatabaseError);
        }
        announcementId = sqlite3_last_insert_rowid(db);
        SqlStatement accounts(db, "SELECT id FROM accounts ORDER BY id");
        while (accounts.step()) {
            MessageRow row;
            row.receiverId = accounts.int64At(0);
            row.senderId = 0;
            row.senderName = senderName;
            row.kind = kMessageAnnouncement;
            row.time = now;
            row.nodeName = title;
            row.announcementId = announcementId;
            if (insertMessage(db, row) != kOk) {
                return static_cast<int>(kDatabaseError);
            }
        }
        return accounts.result() == SQLITE_DONE ? static_cast<int>(kOk)
                                                : static_cast<int>(kDatabaseError);
    });
}

int MessageTable::countUnread(int64_t receiverId, int64_t& count) {
    CloudStore::Lock lock(*store_);
    SqlStatement query(lock.db(),
                       "SELECT COUNT(*) FROM messages WHERE receiver_id = ? AND state = 1");
    if (!query.bind(1, receiverId).step()) {
        return kDatabaseError;
    }
    count = query.int64At(0);
    return kOk;
}

int MessageTable::list(int64_t receiverId, int64_t offset, int32_t limit,
                       std::list<MessageRow>& rows, int64_t& total) {
    rows.clear();
    if (offset < 0 || limit < 0) {
        return kInvalidArgument;
    }
    const int32_t count = limit == 0 ? kMaxMessagePage : std::min(limit, kMaxMessagePage);
    CloudStore::Lock lock(*store_);
    SqlStatement counter(lock.db(), "SELECT COUNT(*) FROM messages WHERE receiver_id = ?");
    if (!counter.bind(1, receiverId).step()) {
        return kDatabaseError;
    }
    total = counter.int64At(0);
    const std::string sql = std::string("SELECT ") + kMessageColumns + kMessageFrom +
                            " WHERE m.receiver_id = ? ORDER BY m.id DESC LIMIT ? OFFSET ?";
    SqlStatement query(lock.db(), sql.c_str());
    query.bind(1, receiverId).bind(2, count).bind(3, offset);
    return readAll(query, rows);
}

int MessageTable::listAfter(int64_t receiverId, int64_t afterId, std::list<MessageRow>& rows) {
    rows.clear();
    CloudStore::Lock lock(*store_);
    const std::string sql = std::string("SELECT ") + kMessageColumns + kMessageFrom +
                            " WHERE m.receiver_id = ? AND m.id > ? ORDER BY m.id LIMIT ?";
    SqlStatement query(lock.db(), sql.c_str());
    query.bind(1, receiverId).bind(2, afterId).bind(3, kMaxMessagePage);
    return readAll(query, rows);
}

int MessageTable::latestId(int64_t receiverId, int64_t& id) {
    CloudStore::Lock lock(*store_);
    SqlStatement query(lock.db(),
                       "SELECT COALESCE(MAX(id), 0) FROM messages WHERE receiver_id = ?");
    if (!query.bind(1, receiverId).step()) {
        return kDatabaseError;
    }
    id = query.int64At(0);
    return kOk;
}

int MessageTable::setState(int64_t receiverId, int64_t id, int32_t state) {
    if (state != kMessageUnread && state != kMessageRead) {
        return kInvalidArgument;
    }
    CloudStore::Lock lock(*store_);
    SqlStatement update(lock.db(),
                        "UPDATE messages SET state = ? WHERE id = ? AND receiver_id = ?");
    if (update.bind(1, state).bind(2, id).bind(3, receiverId).exec() != kOk) {
        return kDatabaseError;
    }
    return sqlite3_changes(lock.db()) > 0 ? kOk : kNoSuchRow;
}

int MessageTable::remove(int64_t receiverId, int64_t id) {
    CloudStore::Lock lock(*store_);
    SqlStatement erase(lock.db(), "DELETE FROM messages WHERE id = ? AND receiver_id = ?");
    if (erase.bind(1, id).bind(2, receiverId).exec() != kOk) {
        return kDatabaseError;
    }
    return sqlite3_changes(lock.db()) > 0 ? kOk : kNoSuchRow;
}

}  // namespace tomrel::cloud
