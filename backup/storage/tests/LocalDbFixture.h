/*
 * Gives each test a node database in its own temporary folder and two ways to reach it: through
 * the object under test, and through raw SQL on short-lived connections. The builders turn plain
 * arguments into scanned items and stored rows. The object is opened in the fixture's constructor,
 * so derived fixtures can fill it in SetUp. The raw helpers see committed data only, so they
 * cannot look into a batch that is still open.
 */
#pragma once
// A node database in a fresh folder, with a second raw connection to read and arrange
// rows behind the object's back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "backup/storage/CppSQLite3DB.h"
#include "backup/storage/VaultineLocalDbImpl.h"
#include "foundation/StrUtil.h"
#include "testing/TestEnvironment.h"

namespace localdb_test {

// One tb_LocalInfo row without its rowid, comparable as a whole.
using Row = std::tuple<int64_t /*local_id*/, int64_t /*local_parent*/, int /*type*/,
                       std::string /*path*/, int64_t /*mtime*/, int64_t /*size*/, int /*op_type*/,
                       int64_t /*remote_id*/, int /*error_code*/>;

// Leaves op_type at the node's default; addNodes writes its verdict there.
inline VaultineTaskBaseNode item(int64_t id, int64_t parent, int type, const std::wstring& path,
                                 int64_t mtime = 0, int64_t size = 0) {
    VaultineTaskBaseNode node;
    node.local_id = id;
    node.local_parent = parent;
    node.type = type;
    node.path = path;
    node.mtime = mtime;
    node.size = size;
    return node;
}

// A remote of -1 stands for an item without a remote copy, an error of 0 for one that has not
// failed. Size comes before mtime here, the reverse of item().
inline VaultineLocalNode row(int64_t id, int64_t parent, int type, const std::wstring& path,
                             int op, int64_t remote = -1, int error = 0, int64_t size = 0,
                             int64_t mtime = 0) {
    VaultineLocalNode node;
    // This overwrites the whole base part, op_type included, so op_type has to be set after it.
    static_cast<VaultineTaskBaseNode&>(node) = item(id, parent, type, path, mtime, size);
    node.op_type = op;
    node.remote_id = remote;
    node.error_code = error;
    return node;
}

class LocalDbTest : public ::testing::Test {
protected:
    LocalDbTest() { open(); }

    // The new object is built before reset destroys the old one, so a test that needs the file
    // closed in between calls db_.reset() first.
    void open() { db_.reset(new VaultineLocalDbImpl(utf8ToWide(path()), 60)); }
    std::string path() const { return dir_.file("local_C.db"); }

    // Runs SQL on a second connection (the object's own lock is not involved).
    void exec(const std::string& sql) {
        CppSQLite3DB raw;
        raw.open(path().c_str());
        raw.execDML(sql.c_str());
    }
    int scalar(const std::string& sql) {
        CppSQLite3DB raw;
        raw.open(path().c_str());
        return raw.execScalar(sql.c_str(), 0);
    }
    // The fixed order lets two snapshots be compared with ==.
    std::vector<Row> rows(const std::string& where = "1") {
        CppSQLite3DB raw;
        raw.open(path().c_str());
        std::vector<Row> out;
        const std::string sql =
            "SELECT local_id, local_parent, type, path, mtime, size, op_type, remote_id, "
            "error_code FROM tb_LocalInfo WHERE " + where +
            " ORDER BY local_id, local_parent, path, op_type";
        for (CppSQLite3Query q = raw.execQuery(sql.c_str()); !q.eof(); q.nextRow()) {
            out.emplace_back(q.getInt64Field(0), q.getInt64Field(1), q.getIntField(2),
                             q.getStringField(3), q.getInt64Field(4), q.getInt64Field(5),
                             q.getIntField(6), q.getInt64Field(7), q.getIntField(8));
        }
        return out;
    }
    // The extra text is appended as it is, so it must begin with a space and AND.
    int opOf(int64_t id, const std::string& extra = "") {
        return scalar("SELECT op_type FROM tb_LocalInfo WHERE local_id=" + std::to_string(id) +
                      extra);
    }

    // Declared before db_ and so destroyed after it: the database closes before its folder goes.
    orvane::testing::TempDir dir_{"localdb"};
    std::unique_ptr<VaultineLocalDbImpl> db_;
};

}  // namespace localdb_test
