/*
 * Polls the message table for the signed-in user and sends each newer row to the context's
 * NotifyMgr. The feed keeps one user and the id of the last row it handled; a poll that finds a
 * different user sets that mark and announces nothing, and later polls ask for rows after it.
 */
#include <string>

#include "platform/stashwell/CloudAccess.h"
#include "platform/stashwell/MsgListener.h"
#include "platform/tomrel/NotifyMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/cloud/MessageTable.h"
#include "platform/win32/Unicode.h"

namespace {

constexpr int kNewMessageCommand = 300;

NotifyCommand announcement(const tomrel::cloud::MessageRow& row) {
    const bool isAnnouncement = row.kind == tomrel::cloud::kMessageAnnouncement;
    return NotifyCommand(
        kNewMessageCommand, std::to_wstring(row.kind), win32::fromUtf8(row.senderName),
        win32::fromUtf8(isAnnouncement ? row.title : row.nodeName), std::to_wstring(row.nodeType),
        win32::fromUtf8(row.spaceName), win32::fromUtf8(row.roleName), std::to_wstring(row.id));
}

class CloudMessageFeed final : public MessageFeed {
public:
    void poll(UserContext* ctx) override {
        const int64_t user = stashwell::signedInUser(ctx);
        if (user <= 0) {
            return;
        }
        int result = 0;
        std::shared_ptr<tomrel::cloud::CloudStore> store = stashwell::cloudOf(ctx, result);
        if (!store) {
            return;
        }
        tomrel::cloud::MessageTable table(store);
        if (user != user_) {  // first poll, or another user signed in
            // user_ changes only when the mark was read, so after a failure the next poll comes
            // here again instead of announcing from a mark that was not set.
            if (table.latestId(user, seen_) == tomrel::cloud::kOk) {
                user_ = user;
            }
            return;
        }
        std::list<tomrel::cloud::MessageRow> rows;
        if (table.listAfter(user, seen_, rows) != tomrel::cloud::kOk) {
            return;
        }
        NotifyMgr* notify = ctx->getNotifyMgr();
        for (const tomrel::cloud::MessageRow& row : rows) {
            // The mark moves even without a NotifyMgr, so those rows are not announced later. With
            // a mark of 40 and rows 41 and 43, the next poll asks for rows after 43.
            seen_ = row.id;
            if (notify != nullptr) {
                NotifyCommand command = announcement(row);
                notify->notify(command);
            }
        }
    }

private:
    int64_t user_ = -1;
    int64_t seen_ = 0;
};

}  // namespace

std::shared_ptr<MessageFeed> createMessageFeed() { return std::make_shared<CloudMessageFeed>(); }
