#pragma once
// Mail of the embedded cloud. Nothing is sent anywhere: each accepted mail becomes a row
// of the outbox, which tests and the admin command read. Also keeps the message a user last
// mailed with a node's share or link, offered again the next time. Every call takes the
// store's lock itself.
//
// Schema (created through CloudStore::registerSchema):
//   mail_outbox (id INTEGER PRIMARY KEY AUTOINCREMENT, sender_id INTEGER NOT NULL,
//         sender_name TEXT, recipient TEXT NOT NULL, kind TEXT NOT NULL ("link"),
//         node_id INTEGER, file_name TEXT, message TEXT, link_url TEXT,
//         access_code TEXT ('' or the key store's cipher text), effective_at INTEGER,
//         expire_at INTEGER (FILETIME units, 0 = none), created INTEGER (ms since 1970))
//   mail_messages (user_id INTEGER, node_id INTEGER, kind TEXT ("share" or "link"),
//         message TEXT, PRIMARY KEY (user_id, node_id, kind))
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/tomrel/cloud/CloudStore.h"

namespace tomrel::cloud {

constexpr size_t kMaxMailMessageBytes = 8000;  // 2000 characters of any script

struct OutboxMail {
    int64_t id = -1;
    int64_t senderId = -1;
    std::string senderName;
    std::string recipient;
    std::string kind = "link";
    int64_t nodeId = -1;
    std::string fileName;
    std::string message;
    std::string linkUrl;
    std::string accessCode;  // plain text in memory only
    int64_t effectiveAt = 0;
    int64_t expireAt = 0;
    int64_t created = 0;
};

// True for one plain address: a local part of [0-9A-Za-z-_.], "@", a lower-case domain of
// labels and a two- or three-letter ending, optionally a two-letter country ending.
bool isValidMailAddress(const std::string& address);

class MailOutbox {
public:
    explicit MailOutbox(std::shared_ptr<CloudStore> store) : store_(std::move(store)) {}

    // Queues the mail (mail.id and mail.created set).
    int post(OutboxMail& mail);
    // The queued mails, oldest first; a recipient filter when not empty.
    int list(const std::string& recipient, std::vector<OutboxMail>& mails);

    // The remembered message; empty (and 0) when there is none.
    int getMessage(int64_t userId, int64_t nodeId, const std::string& kind, std::string& message);
    int setMessage(int64_t userId, int64_t nodeId, const std::string& kind,
                   const std::string& message);

private:
    std::shared_ptr<CloudStore> store_;
};

}  // namespace tomrel::cloud
