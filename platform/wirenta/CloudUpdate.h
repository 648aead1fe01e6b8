#pragma once
// The client update published in the embedded cloud (by the admin command): one update
// file and one package, kept in the cloud's content store. Thread-safe through the store.
//
// Schema (registered with CloudStore::registerSchema):
//   published_update (slot INTEGER PRIMARY KEY CHECK (slot = 1), content TEXT NOT NULL
//       (the update file, UTF-8), package TEXT NOT NULL (a plain file name), digest TEXT
//       NOT NULL (SHA-256, lower-case hexadecimal), blob_id INTEGER NOT NULL, size INTEGER
//       NOT NULL, published INTEGER NOT NULL (milliseconds since 1970))
// At most one row: publishing again replaces it and removes the older package's blob.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/wirenta/UpdateSource.h"

namespace tomrel::cloud {
class CloudStore;
}

struct PublishedUpdate {
    std::string content;
    std::string package;
    std::string digest;
    int64_t size = 0;
    int64_t published = 0;
};

class CloudUpdate final : public UpdateSource {
public:
    // A null store answers every call with kRestNoConnection.
    explicit CloudUpdate(std::shared_ptr<tomrel::cloud::CloudStore> store);

    // Publishes `updateText` with the package read from the host file `packageHostPath`,
    // offered under `packageName`. kRestBadArgument for an empty text, one that is not
    // UTF-8 (the clients read it as such) or a name that is not plain, kRestFailed when the package
    // cannot be read or stored; an earlier offer then stays as it was.
    int publish(const std::string& updateText, const std::string& packageName,
                const std::string& packageHostPath, PublishedUpdate& published);
    // Ends the offer; kRestNotFound when nothing was published.
    int withdraw();
    // The offer as published; kRestNotFound when nothing is.
    int describe(PublishedUpdate& published) const;

    int readOffer(UpdateInfo& info) const override;
    // kRestNotFound when the cloud offers no package of that name (any more).
    int fetchPackage(const std::string& packageAddress, const std::wstring& target) const override;

private:
    struct Row;
    int readRow(Row& row) const;

    std::shared_ptr<tomrel::cloud::CloudStore> store_;
};
