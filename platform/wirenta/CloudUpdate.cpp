/*
 * Keeps a single client update in the cloud store: its text and package details in one database
 * row, the package bytes in a blob file named by that row. Publishing writes the blob first, then
 * switches the row to it in a transaction, then deletes the previous blob, so a failure on the way
 * leaves the earlier row and its file in place. The reading calls go through readRow, which copies
 * the row out under the store's lock. A client gets the address from readOffer and hands it to
 * fetchPackage, which checks the package name against the current row and passes the digest to a
 * PackageWriter.
 */
#include "platform/wirenta/CloudUpdate.h"

#include <sqlite3.h>

#include <fstream>
#include <vector>

#include "platform/tomrel/cloud/CloudStore.h"
#include "platform/tomrel/cloud/SqlStatement.h"
#include "platform/win32/Unicode.h"
#include "platform/wirenta/PackageWriter.h"
#include "platform/wirenta/RestClient.h"

using tomrel::cloud::CloudStore;
using tomrel::cloud::SqlStatement;

namespace {

// Both copy loops hold one buffer of 65536 bytes, so memory use does not grow with the package.
constexpr size_t kChunk = 1 << 16;

// The CHECK on the primary key allows slot 1 and nothing else, which is what limits the table to
// one row.
int createUpdateTable(sqlite3* db) {
    SqlStatement create(db,
                        "CREATE TABLE IF NOT EXISTS published_update (slot INTEGER PRIMARY KEY"
                        " CHECK (slot = 1), content TEXT NOT NULL, package TEXT NOT NULL,"
                        " digest TEXT NOT NULL, blob_id INTEGER NOT NULL, size INTEGER NOT NULL,"
                        " published INTEGER NOT NULL)");
    return create.exec();
}

// The flag itself is not read; initializing it runs the lambda during static initialization, so
// the table is registered without any call from the users of CloudUpdate.
[[maybe_unused]] const bool kSchemaRegistered = [] {
    CloudStore::registerSchema("published_update", createUpdateTable);
    return true;
}();

// Copies a host file into a new file while hashing it; false on any read or write failure.
bool copyHashing(const std::string& from, const std::string& to, std::string& digest,
                 int64_t& size) {
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!out) {
        return false;
    }
    Sha256 hash;
    std::vector<char> buffer(kChunk);
    size = 0;
    // A short last read sets end of file but still delivers its bytes, so gcount decides what is
    // processed. With 100000 bytes the rounds take 65536 and 34464; with exactly 65536 a second
    // round gets 0 and breaks.
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize got = in.gcount();
        if (got <= 0) {
            break;
        }
        hash.update(buffer.data(), static_cast<size_t>(got));
        out.write(buffer.data(), got);
        size += got;
    }
    // Reaching the end also sets failbit, so only bad() tells a read error from a normal end. A
    // failed write stays recorded in the stream, so this one check after the flush covers the
    // whole loop.
    if (in.bad() || !out.flush()) {
        return false;
    }
    digest = hash.finishHex();
    return true;
}

// Streams a host file into the writer.
bool streamInto(std::ifstream& in, PackageWriter& writer) {
    std::vector<char> buffer(kChunk);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize got = in.gcount();
        // An empty read at the end of the file is skipped rather than passed on, while a refused
        // write stops the copy at once.
        if (got > 0 && !writer.write(buffer.data(), static_cast<size_t>(got))) {
            return false;
        }
    }
    return !in.bad();
}

}  // namespace

// Pairs the public description with the blob id, which callers of describe never see.
struct CloudUpdate::Row {
    PublishedUpdate update;
    int64_t blobId = -1;
};

CloudUpdate::CloudUpdate(std::shared_ptr<CloudStore> store) : store_(std::move(store)) {}

// Fills row only on kRestOk. The lock ends with this call, so a publish or withdraw may replace
// the row before the caller uses what it read.
int CloudUpdate::readRow(Row& row) const {
    CloudStore::Lock lock(*store_);
    SqlStatement query(lock.db(),
                       "SELECT content, package, digest, blob_id, size, published"
                       " FROM published_update WHERE slot = 1");
    if (!query.step()) {
        // step() gives false both for no row and for an error; SQLITE_DONE marks the first,
        // meaning nothing is published.
        return query.result() == SQLITE_DONE ? kRestNotFound : kRestFailed;
    }
    row.update.content = query.textAt(0);
    row.update.package = query.textAt(1);
    row.update.digest = query.textAt(2);
    row.blobId = query.int64At(3);
    row.update.size = query.int64At(4);
    row.update.published = query.int64At(5);
    return kRestOk;
}

int CloudUpdate::publish(const std::string& updateText, const std::string& packageName,
                         const std::string& packageHostPath, PublishedUpdate& published) {
    if (!store_) {
        return kRestNoConnection;
    }
    // Arguments are checked before a blob id is taken or a file written, so a bad call leaves
    // nothing behind.
    if (updateText.empty() || !win32::isValidUtf8(updateText) || !isPlainPackageName(packageName)) {
        return kRestBadArgument;
    }
    const int64_t blobId = store_->newBlobId();
    if (blobId < 0) {
        return kRestFailed;
    }
    const std::string temp = store_->tempBlobPath(blobId);
    // Digest and size start empty and are filled by copyHashing from the bytes actually copied, so
    // they describe the stored blob even if the host file changes later.
    PublishedUpdate update{updateText, packageName, std::string(), 0, CloudStore::now()};
    // The copy goes to a temporary path and is committed under its id only when complete. Either
    // failure removes the temporary file, and the row has not been touched yet.
    if (!copyHashing(packageHostPath, temp, update.digest, update.size) ||
        store_->commitBlob(temp, blobId) != tomrel::cloud::kOk) {
        store_->removeBlobFile(temp);
        return kRestFailed;
    }
    int64_t oldBlob = -1;
    // Reading the old blob id and replacing the row share one transaction, so the id collected for
    // deletion is that of the row being replaced.
    const int stored = store_->transaction([&](sqlite3* db) -> int {
        SqlStatement old(db, "SELECT blob_id FROM published_update WHERE slot = 1");
        if (old.step()) {
            oldBlob = old.int64At(0);
        }
        SqlStatement replace(db,
                             "INSERT OR REPLACE INTO published_update (slot, content, package,"
                             " digest, blob_id, size, published) VALUES (1, ?, ?, ?, ?, ?, ?)");
        return replace.bind(1, update.content)
            .bind(2, update.package)
            .bind(3, update.digest)
            .bind(4, blobId)
            .bind(5, update.size)
            .bind(6, update.published)
            .exec();
    });
    // Without a stored row nothing refers to the new blob, so it is deleted here; the earlier row
    // still names its own file.
    if (stored != tomrel::cloud::kOk) {
        store_->removeBlobFile(store_->blobPath(blobId));
        return kRestFailed;
    }
    // The old file goes only after the new row is stored; deleting it sooner would leave the old
    // row without its package if the transaction failed. The value -1 means there was no earlier
    // row.
    if (oldBlob >= 0) {
        store_->removeBlobFile(store_->blobPath(oldBlob));
    }
    published = update;
    return kRestOk;
}

int CloudUpdate::withdraw() {
    if (!store_) {
        return kRestNoConnection;
    }
    int64_t blobId = -1;
    // The blob id has to be read before the DELETE, since the row is the only place here that
    // links the update to its file.
    const int removed = store_->transaction([&](sqlite3* db) -> int {
        SqlStatement old(db, "SELECT blob_id FROM published_update WHERE slot = 1");
        if (!old.step()) {
            return kRestNotFound;
        }
        blobId = old.int64At(0);
        return SqlStatement(db, "DELETE FROM published_update").exec();
    });
    if (removed != tomrel::cloud::kOk) {
        // The lambda's own kRestNotFound is kept for the caller; any other failure code of the
        // store becomes kRestFailed.
        return removed == kRestNotFound ? kRestNotFound : kRestFailed;
    }
    store_->removeBlobFile(store_->blobPath(blobId));
    return kRestOk;
}

int CloudUpdate::describe(PublishedUpdate& published) const {
    if (!store_) {
        return kRestNoConnection;
    }
    Row row;
    const int result = readRow(row);
    if (result == kRestOk) {
        published = row.update;
    }
    return result;
}

int CloudUpdate::readOffer(UpdateInfo& info) const {
    if (!store_) {
        return kRestNoConnection;
    }
    Row row;
    const int result = readRow(row);
    // Having no update is a normal answer for a client, so info is reset and the call succeeds,
    // unlike describe, which reports kRestNotFound. Other failures leave info as it was.
    if (result == kRestNotFound) {
        info = UpdateInfo();
        return kRestOk;
    }
    if (result == kRestOk) {
        info.content = row.update.content;
        // The address carries the digest along with the name, which lets fetchPackage tie the
        // download to this very offer.
        info.packageAddress = PackageAddress{row.update.package, row.update.digest}.text();
    }
    return result;
}

int CloudUpdate::fetchPackage(const std::string& packageAddress, const std::wstring& target) const {
    PackageAddress address;
    // Checked before the store, so a malformed address gives kRestBadArgument even without a
    // connection.
    if (!PackageAddress::parse(packageAddress, address) || target.empty()) {
        return kRestBadArgument;
    }
    if (!store_) {
        return kRestNoConnection;
    }
    Row row;
    const int result = readRow(row);
    if (result != kRestOk) {
        return result;
    }
    if (row.update.package != address.package) {
        return kRestNotFound;
    }
    // A package published again since the offer fails the digest of the address.
    std::ifstream in(store_->blobPath(row.blobId), std::ios::binary);
    // The blob may have been removed by a publish or withdraw after readRow released the lock;
    // that counts as an offer that has ended.
    if (!in) {
        return kRestNotFound;
    }
    PackageWriter writer(target, address.digest);
    const int opened = writer.open();
    if (opened != kRestOk) {
        return opened;
    }
    if (!streamInto(in, writer)) {
        return kRestFailed;
    }
    // Reached only when the whole blob went through the writer; its result is the result of the
    // download.
    return writer.commit();
}
