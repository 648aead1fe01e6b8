#include "platform/tomrel/cloud/MailOutbox.h"

#include <sqlite3.h>

#include <regex>

#include "foundation/KeyStore.h"
#include "foundation/StrUtil.h"

namespace tomrel::cloud {
namespace {

const char* const kMailColumns =
    "id, sender_id, sender_name, recipient, kind, node_id, file_name, message, link_url,"
    " access_code, effective_at, expire_at, created";

[[maybe_unused]] const bool kSchemaRegistered = [] {
    CloudStore::registerTables(
        "mail",
        {
            "CREATE TABLE IF NOT EXISTS mail_outbox (id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " sender_id INTEGER NOT NULL, sender_name TEXT NOT NULL DEFAULT '', recipient TEXT"
            " NOT NULL, kind TEXT NOT NULL, node_id INTEGER NOT NULL DEFAULT -1, file_name TEXT"
            " NOT NULL DEFAULT '', message TEXT NOT NULL DEFAULT '', link_url TEXT NOT NULL"
            " DEFAULT '', access_code TEXT NOT NULL DEFAULT '', effective_at INTEGER NOT NULL"
            " DEFAULT 0, expire_at INTEGER NOT NULL DEFAULT 0, created INTEGER NOT NULL)",
            "CREATE TABLE IF NOT EXISTS mail_messages (user_id INTEGER NOT NULL, node_id INTEGER"
            " NOT NULL, kind TEXT NOT NULL, message TEXT NOT NULL, PRIMARY KEY (user_id, node_id,"
            " kind))",
        });
    return true;
}();

void readMail(const SqlStatement& statement, OutboxMail& mail) {
    mail.id = statement.int64At(0);
    mail.senderId = statement.int64At(1);
    mail.senderName = statement.textAt(2);
    mail.recipient = statement.textAt(3);
    mail.kind = statement.textAt(4);
    mail.nodeId = statement.int64At(5);
    mail.fileName = statement.textAt(6);
    mail.message = statement.textAt(7);
    mail.linkUrl = statement.textAt(8);
    std::string sealed = statement.textAt(9);
    mail.accessCode =
        sealed.empty() ? std::string() : wideToUtf8(KeyStoreDecrypt(utf8ToWide(sealed)));
    mail.effectiveAt = statement.int64At(10);
    mail.expireAt = statement.int64At(11);
    mail.created = statement.int64At(12);
}

}  // namespace

bool isValidMailAddress(const std::string& address) {
    static const std::regex pattern("([0-9A-Za-z\\-_\\.]+)@([0-9a-z]+\\.[a-z]{2,3}(\\.[a-z]{2})?)");
    return address.size() <= 254 && std::regex_match(address, pattern);
}

int MailOutbox::post(OutboxMail& mail) {
    std::string sealed;
    if (!mail.accessCode.empty()) {
        sealed = wideToUtf8(KeyStoreEncrypt(utf8ToWide(mail.accessCode)));
        if (sealed.empty()) {
            return kFailure;  // never queue a code in clear
        }
    }
    mail.created = CloudStore::now();
    return store_->transaction([&](sqlite3* db) -> int {
        SqlStatement statement(db,
                               "INSERT INTO mail_outbox (sender_id, sender_name, recipient,"
                               " kind, node_id, file_name, message, link_url, access_code,"
                               " effective_at, expire_at, created) VALUES (?1, ?2, ?3, ?4, ?5,"
                               " ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
        statement.bind(1, mail.senderId).bind(2, mail.senderName).bind(3, mail.recipient);
        statement.bind(4, mail.kind).bind(5, mail.nodeId).bind(6, mail.fileName);
        statement.bind(7, mail.message).bind(8, mail.linkUrl).bind(9, sealed);
        statement.bind(10, mail.effectiveAt).bind(11, mail.expireAt).bind(12, mail.created);
        int result = statement.exec();
        if (result == kOk) {
            mail.id = sqlite3_last_insert_rowid(db);
        }
        return result;
    });
}

int MailOutbox::list(const std::string& recipient, std::vector<OutboxMail>& mails) {
    CloudStore::Lock lock(*store_);
    std::string sql = std::string("SELECT ") + kMailColumns +
                      " FROM mail_outbox WHERE ?1='' OR recipient=?1 ORDER BY id";
    SqlStatement statement(lock.db(), sql.c_str());
    statement.bind(1, recipient);
    return readRows(statement, mails, readMail);
}

int MailOutbox::getMessage(int64_t userId, int64_t nodeId, const std::string& kind,
                           std::string& message) {
    CloudStore::Lock lock(*store_);
    SqlStatement statement(lock.db(),
                           "SELECT message FROM mail_messages WHERE user_id=?1 AND node_id=?2"
                           " AND kind=?3");
    statement.bind(1, userId).bind(2, nodeId).bind(3, kind);
    message.clear();
    if (statement.step()) {
        message = statement.textAt(0);
        return kOk;
    }
    return statement.result() == SQLITE_DONE ? kOk : kDatabaseError;
}

int MailOutbox::setMessage(int64_t userId, int64_t nodeId, const std::string& kind,
                           const std::string& message) {
    if (message.size() > kMaxMailMessageBytes) {
        return kInvalidArgument;
    }
    return store_->transaction([&](sqlite3* db) -> int {
        SqlStatement statement(db,
                               "INSERT OR REPLACE INTO mail_messages (user_id, node_id, kind,"
                               " message) VALUES (?1, ?2, ?3, ?4)");
        statement.bind(1, userId).bind(2, nodeId).bind(3, kind).bind(4, message);
        return statement.exec();
    });
}

}  // namespace tomrel::cloud
