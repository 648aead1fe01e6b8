#pragma once
// Share links of the embedded cloud. Every call takes the store's lock itself. Rights and
// link rules are checked by the share manager before it calls; this table keeps the
// three-link limit and the access codes' encryption.
//
// Schema (created through CloudStore::registerSchema):
//   links (code TEXT PRIMARY KEY (random, [0-9A-Za-z]), node_id INTEGER NOT NULL,
//         owner_id INTEGER NOT NULL (the node's space), creator_id INTEGER NOT NULL,
//         role TEXT NOT NULL, access_mode TEXT NOT NULL ("static" or "mail"),
//         access_code TEXT NOT NULL ('' or the key store's hexadecimal cipher text),
//         email TEXT NOT NULL (the one address of a "mail" code), effective_at INTEGER,
//         expire_at INTEGER (FILETIME units, 0 = none), created_at INTEGER (FILETIME),
//         reachable INTEGER NOT NULL (0 until the link's first save))
//         indexes by node and by creator.
// Access codes never leave this file in clear except in a LinkRow in memory.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/tomrel/cloud/CloudStore.h"

namespace tomrel::cloud {

constexpr int kTooManyLinks = -1008;  // the node has its three links already
constexpr int kLinkMissing = -9009;   // no link of that code on that node
constexpr int kMaxLinksPerNode = 3;
constexpr size_t kLinkCodeLength = 20;  // about 119 bits of the kernel's random source
constexpr int64_t kPendingLinkLifetime = 864000000000;  // one day in FILETIME units

struct LinkRow {
    std::string code;
    int64_t nodeId = -1;
    int64_t ownerId = -1;
    int64_t creatorId = -1;
    std::string role = "viewer";
    std::string accessMode = "static";
    std::string accessCode;  // plain text in memory only
    std::string email;
    int64_t effectiveAt = 0;
    int64_t expireAt = 0;
    int64_t createdAt = 0;
    bool reachable = false;
};

// A fresh link code from the kernel's random source; empty when the source fails.
std::string newLinkCode();

class LinkTable {
public:
    explicit LinkTable(std::shared_ptr<CloudStore> store) : store_(std::move(store)) {}

    // Stores a new link under a fresh code (row.code set); kTooManyLinks when the node has
    // kMaxLinksPerNode links, reachable or not. Links never saved for kPendingLinkLifetime
    // before row.createdAt are dropped first: a dialog that ended without saving or
    // discarding its link must not hold one of the node's places for ever.
    int create(LinkRow& row);
    // kLinkMissing when there is no such link.
    int get(const std::string& code, LinkRow& row);
    // The node's links, newest first; limit 0 means all. reachableOnly leaves out links
    // that were never saved.
    int listOfNode(int64_t nodeId, bool reachableOnly, int64_t offset, int64_t limit,
                   std::vector<LinkRow>& rows);
    // The reachable links an account made, newest first, of nodes that still exist.
    int listOfCreator(int64_t creatorId, std::vector<LinkRow>& rows);
    // Writes role, access mode, code, address, validity and the reachable flag.
    int update(const LinkRow& row);
    // kLinkMissing when there is no such link.
    int remove(const std::string& code);
    int removeOfNode(int64_t nodeId, int& removed);

private:
    std::shared_ptr<CloudStore> store_;
};

}  // namespace tomrel::cloud
