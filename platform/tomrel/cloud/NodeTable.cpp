/*
 * Keeps the folder tree, the files and their versions in SQLite, with the content itself held in
 * blob files named by blob id. The helpers in the unnamed namespace work on a bare connection and
 * take no lock, so the NodeTable methods call them under a read lock or inside a store
 * transaction. Node and version ids come from one sequence, which lets one id stand for either. A
 * file's row repeats the size and blob of its newest version, and both must change together.
 * Copies share blobs, so a blob file is deleted only after the commit that removed its last
 * reference.
 */
#include "platform/tomrel/cloud/NodeTable.h"

#include <sqlite3.h>

#include <algorithm>
#include <cwctype>
#include <mutex>
#include <set>

#include "platform/win32/Time.h"

namespace tomrel::cloud {
namespace {

// The seven lowest bits set; rightsOf gives this to the owner of a space without asking the
// provider.
constexpr int kAllRights = 0x7F;
// Parent chains deeper than this are treated as broken rather than walked for ever.
constexpr int kMaxDepth = 4096;

// readNode reads these columns by position, 0 for id up to 11 for blob_id, so a change of order or
// a new column must be made in both places.
const char* const kNodeColumns =
    "id, owner_id, parent_id, name, type, size, ctime, mtime, version, flags, extra_type, "
    "blob_id";

// Runs as a static initialiser. The unique index on owner, parent and name enforces one name per
// folder regardless of ASCII case, behind the lookups the methods make first. node_ids holds
// nothing but ids: nodes and node_versions both draw from it, so a node and a version never have
// the same id.
[[maybe_unused]] const bool kSchemaRegistered = [] {
    CloudStore::registerTables(
        "nodes",
        {
            "CREATE TABLE IF NOT EXISTS node_ids (id INTEGER PRIMARY KEY AUTOINCREMENT)",
            "CREATE TABLE IF NOT EXISTS nodes (id INTEGER PRIMARY KEY, owner_id INTEGER NOT NULL,"
            " parent_id INTEGER NOT NULL, name TEXT NOT NULL, ext TEXT NOT NULL DEFAULT '',"
            " type INTEGER NOT NULL, size INTEGER NOT NULL DEFAULT 0, ctime INTEGER NOT NULL"
            " DEFAULT 0, mtime INTEGER NOT NULL DEFAULT 0, version INTEGER NOT NULL DEFAULT 0,"
            " flags INTEGER NOT NULL DEFAULT 0, extra_type TEXT NOT NULL DEFAULT '',"
            " blob_id INTEGER NOT NULL DEFAULT -1)",
            "CREATE UNIQUE INDEX IF NOT EXISTS nodes_by_name ON nodes (owner_id, parent_id,"
            " name COLLATE NOCASE)",
            "CREATE INDEX IF NOT EXISTS nodes_by_type ON nodes (owner_id, parent_id, type,"
            " name COLLATE NOCASE)",
            "CREATE INDEX IF NOT EXISTS nodes_by_size ON nodes (owner_id, parent_id, size)",
            "CREATE INDEX IF NOT EXISTS nodes_by_mtime ON nodes (owner_id, parent_id, mtime)",
            "CREATE INDEX IF NOT EXISTS nodes_by_parent ON nodes (parent_id, owner_id)",
            "CREATE TABLE IF NOT EXISTS node_versions (id INTEGER PRIMARY KEY, node_id INTEGER"
            " NOT NULL, size INTEGER NOT NULL DEFAULT 0, time INTEGER NOT NULL DEFAULT 0,"
            " blob_id INTEGER NOT NULL)",
            "CREATE INDEX IF NOT EXISTS versions_by_node ON node_versions (node_id)",
            "CREATE INDEX IF NOT EXISTS versions_by_blob ON node_versions (blob_id)",
        });
    return true;
}();

// A function-local static is built at its first use, so a provider can be set even from another
// file's static initialiser. This mutex guards the provider below.
std::mutex& rightsMutex() {
    static std::mutex mutex;
    return mutex;
}

NodeTable::RightsProvider& rightsProvider() {
    static NodeTable::RightsProvider provider;
    return provider;
}

// The text after the last dot, in lower case: "Report.TXT" gives "txt" and "a.tar.gz" gives "gz".
// A name whose only dot comes first, such as ".profile", has no extension.
std::wstring lowerExtension(const std::wstring& name) {
    size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos || dot == 0) {
        return std::wstring();
    }
    std::wstring ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return ext;
}

void readNode(const SqlStatement& statement, NodeRow& row) {
    row.id = statement.int64At(0);
    row.ownerId = statement.int64At(1);
    row.parentId = statement.int64At(2);
    row.name = statement.wideAt(3);
    row.type = statement.intAt(4);
    row.size = statement.int64At(5);
    row.ctime = statement.int64At(6);
    row.mtime = statement.int64At(7);
    row.version = statement.intAt(8);
    row.flags = statement.intAt(9);
    row.extraType = statement.wideAt(10);
    row.blobId = statement.int64At(11);
}

// Answers kNoSuchRow-free codes: 0 with the row, kNodeMissing, or kDatabaseError.
int stepNode(SqlStatement& statement, NodeRow& row) {
    // A statement that could not be prepared must be told apart from an empty result, or a broken
    // query would read as a missing node.
    if (!statement.valid()) {
        return kDatabaseError;
    }
    if (statement.step()) {
        readNode(statement, row);
        return kOk;
    }
    // step() is false both at the end of the rows and on an error; only SQLITE_DONE means that the
    // row does not exist.
    return statement.result() == SQLITE_DONE ? kNodeMissing : int(kDatabaseError);
}

int selectNode(sqlite3* db, int64_t id, NodeRow& row) {
    std::string sql = std::string("SELECT ") + kNodeColumns + " FROM nodes WHERE id=?1";
    SqlStatement statement(db, sql.c_str());
    statement.bind(1, id);
    return stepNode(statement, row);
}

// NOCASE folds ASCII letters only: "Readme" finds "README", but names that differ in the case of
// an accented letter are different names, just as in the unique index.
int selectChild(sqlite3* db, int64_t ownerId, int64_t parentId, const std::wstring& name,
                NodeRow& row) {
    std::string sql = std::string("SELECT ") + kNodeColumns +
                      " FROM nodes WHERE owner_id=?1 AND parent_id=?2 AND name=?3 COLLATE"
                      " NOCASE";
    SqlStatement statement(db, sql.c_str());
    statement.bind(1, ownerId).bind(2, parentId).bind(3, name);
    return stepNode(statement, row);
}

// Draws the next id by inserting an empty row. AUTOINCREMENT does not hand out the id of a deleted
// row again, so a higher id means a later one, which newestVersion relies on.
int newId(sqlite3* db, int64_t& id) {
    SqlStatement statement(db, "INSERT INTO node_ids DEFAULT VALUES");
    if (statement.exec() != kOk) {
        return kDatabaseError;
    }
    // This value belongs to the connection, so it must be read before anything else is inserted on
    // it.
    id = sqlite3_last_insert_rowid(db);
    return kOk;
}

// Fills in row.id, replacing whatever the caller had there. The ext column is derived here and
// again in rename, the two places where a name is written.
int insertNode(sqlite3* db, NodeRow& row) {
    int result = newId(db, row.id);
    if (result != kOk) {
        return result;
    }
    SqlStatement statement(db,
                           "INSERT INTO nodes (id, owner_id, parent_id, name, ext, type, size,"
                           " ctime, mtime, version, flags, extra_type, blob_id) VALUES (?1, ?2,"
                           " ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
    statement.bind(1, row.id).bind(2, row.ownerId).bind(3, row.parentId).bind(4, row.name);
    statement.bind(5, row.type == 0 ? std::wstring() : lowerExtension(row.name));
    statement.bind(6, row.type).bind(7, row.size).bind(8, row.ctime).bind(9, row.mtime);
    statement.bind(10, row.version).bind(11, row.flags).bind(12, row.extraType);
    statement.bind(13, row.blobId);
    return statement.exec();
}

// Fills in version.id from the same sequence as the nodes: a new file that gets id 5 has its first
// version stored as 6 when nothing else is inserted between.
int insertVersion(sqlite3* db, VersionRow& version) {
    int result = newId(db, version.id);
    if (result != kOk) {
        return result;
    }
    SqlStatement statement(db,
                           "INSERT INTO node_versions (id, node_id, size, time, blob_id)"
                           " VALUES (?1, ?2, ?3, ?4, ?5)");
    statement.bind(1, version.id).bind(2, version.nodeId).bind(3, version.size);
    statement.bind(4, version.time).bind(5, version.blobId);
    return statement.exec();
}

// A folder id that may hold children of the space: 0 (the root) or an existing folder of
// the same owner.
int checkFolder(sqlite3* db, int64_t ownerId, int64_t folderId) {
    if (folderId == 0) {
        return kOk;
    }
    // A missing folder, a file and a folder of another owner all give the same answer, so the
    // caller cannot tell which it was. A database error is passed on unchanged.
    NodeRow folder;
    int result = selectNode(db, folderId, folder);
    if (result == kNodeMissing ||
        (result == kOk && (folder.type != 0 || folder.ownerId != ownerId))) {
        return kParentMissing;
    }
    return result;
}

// Walks up from id to the root, and id counts as inside itself. With 9 in 5 and 5 in 2, the walk
// visits 9, 5, 2 and ends at 0: ancestor 5 is found at the second step, ancestor 7 not at all.
// Starting at 0 visits nothing and answers false.
int subtreeInside(sqlite3* db, int64_t id, int64_t ancestorId, bool& inside) {
    inside = false;
    int64_t current = id;
    for (int depth = 0; depth < kMaxDepth && current > 0; ++depth) {
        if (current == ancestorId) {
            inside = true;
            return kOk;
        }
        NodeRow row;
        int result = selectNode(db, current, row);
        if (result != kOk) {
            // A chain that breaks off at a missing node cannot reach the ancestor, so this is a
            // plain "not inside" and no error.
            return result == kNodeMissing ? kOk : result;
        }
        current = row.parentId;
    }
    // Still above 0 means that the depth limit ended the walk, as it would in a cycle, and no
    // answer can be given.
    return current > 0 ? kDatabaseError : kOk;
}

// Ids of the node and all nodes below it.
int collectSubtree(sqlite3* db, int64_t id, std::vector<int64_t>& ids) {
    // Starts from the id itself without checking that it exists, then adds the children of each id
    // found. For a file the result is its own id alone. The owner is not compared, only parent_id.
    SqlStatement statement(db,
                           "WITH RECURSIVE sub(id) AS (SELECT ?1 UNION ALL SELECT n.id FROM"
                           " nodes n JOIN sub ON n.parent_id = sub.id) SELECT id FROM sub");
    statement.bind(1, id);
    while (statement.step()) {
        ids.push_back(statement.int64At(0));
    }
    return statement.result() == SQLITE_DONE ? kOk : kDatabaseError;
}

// Gathers into a set, so a blob used by several versions is looked at once. Must run before the
// versions of the node are deleted.
int collectBlobs(sqlite3* db, int64_t nodeId, std::set<int64_t>& blobs) {
    SqlStatement statement(db, "SELECT blob_id FROM node_versions WHERE node_id=?1");
    statement.bind(1, nodeId);
    while (statement.step()) {
        blobs.insert(statement.int64At(0));
    }
    return statement.result() == SQLITE_DONE ? kOk : kDatabaseError;
}

// Keeps only the blobs that no version references any more.
int dropReferenced(sqlite3* db, std::set<int64_t>& blobs) {
    // Must run after the version rows are deleted, or those rows would still count as references.
    // From {3, 8}, with blob 3 still used by a copy elsewhere, only 8 stays in the set.
    for (auto it = blobs.begin(); it != blobs.end();) {
        SqlStatement statement(db, "SELECT 1 FROM node_versions WHERE blob_id=?1 LIMIT 1");
        statement.bind(1, *it);
        if (statement.step()) {
            it = blobs.erase(it);
        } else if (statement.result() != SQLITE_DONE) {
            return kDatabaseError;
        } else {
            ++it;
        }
    }
    return kOk;
}

// The statement must take the id as ?1 and need no other parameter.
int execById(sqlite3* db, const char* sql, int64_t id) {
    SqlStatement statement(db, sql);
    statement.bind(1, id);
    return statement.exec();
}

// Copies the newest version's size and blob into the file's row, so listings and sorting by size
// need no join. `versions` is the new value of the version column, not an increment.
int updateFileContent(sqlite3* db, int64_t nodeId, const VersionRow& version, int versions,
                      int64_t mtime) {
    SqlStatement statement(db,
                           "UPDATE nodes SET size=?2, blob_id=?3, version=?4, mtime=?5 WHERE"
                           " id=?1");
    statement.bind(1, nodeId).bind(2, version.size).bind(3, version.blobId);
    statement.bind(4, versions).bind(5, mtime);
    return statement.exec();
}

// Newest means the highest id, not the latest time, so versions that carry the same time or an
// earlier one still have a fixed order.
int newestVersion(sqlite3* db, int64_t nodeId, VersionRow& version) {
    SqlStatement statement(db,
                           "SELECT id, node_id, size, time, blob_id FROM node_versions WHERE"
                           " node_id=?1 ORDER BY id DESC LIMIT 1");
    statement.bind(1, nodeId);
    if (statement.step()) {
        version = {statement.int64At(0), statement.int64At(1), statement.int64At(2),
                   statement.int64At(3), statement.int64At(4)};
        return kOk;
    }
    return statement.result() == SQLITE_DONE ? kNoSuchRow : kDatabaseError;
}

// Takes over name, size, extra type and blob id, but starts with new times and no flags. Of a file
// only the newest content is copied, as a single version. No blob file is duplicated: the new
// version row is a further reference that keeps the blob from being deleted along with the source.
int copyNode(sqlite3* db, const NodeRow& source, int64_t ownerId, int64_t parentId, int64_t time,
             NodeRow& copy) {
    copy = source;
    copy.ownerId = ownerId;
    copy.parentId = parentId;
    copy.ctime = time;
    copy.mtime = time;
    copy.flags = 0;
    // A copied file gets exactly one version row below, whatever number the source had reached;
    // folders have none.
    copy.version = source.type == 0 ? 0 : 1;
    int result = insertNode(db, copy);
    if (result != kOk || source.type == 0) {
        return result;
    }
    VersionRow version{-1, copy.id, source.size, time, source.blobId};
    return insertVersion(db, version);
}

// The target folder has just been created and is empty, so names are taken over without a search
// for free ones.
int copyChildren(sqlite3* db, int64_t sourceFolder, int64_t ownerId, int64_t targetFolder,
                 int64_t time, int depth) {
    if (depth > kMaxDepth) {
        return kDatabaseError;
    }
    // All children are read before the first insert, so rows are not added to the table while it
    // is being read, and no select stays in use through the recursion.
    std::vector<NodeRow> children;
    {
        std::string sql =
            std::string("SELECT ") + kNodeColumns + " FROM nodes WHERE parent_id=?1 ORDER BY id";
        SqlStatement statement(db, sql.c_str());
        statement.bind(1, sourceFolder);
        while (statement.step()) {
            children.emplace_back();
            readNode(statement, children.back());
        }
        if (statement.result() != SQLITE_DONE) {
            return kDatabaseError;
        }
    }
    for (const NodeRow& child : children) {
        NodeRow copy;
        int result = copyNode(db, child, ownerId, targetFolder, time, copy);
        if (result == kOk && child.type == 0) {
            result = copyChildren(db, child.id, ownerId, copy.id, time, depth + 1);
        }
        if (result != kOk) {
            return result;
        }
    }
    return kOk;
}

// Leaves `name` as it is when free in the folder; else a numbered free name when allowed.
int freeNameIn(sqlite3* db, int64_t ownerId, int64_t parentId, bool allowNumbered,
               std::wstring& name) {
    // The candidates are built from the original name: when "a.txt" is taken, "a (1).txt" and then
    // "a (2).txt" are tried, never "a (1) (1).txt".
    std::wstring candidate = name;
    for (int number = 1;; ++number) {
        NodeRow other;
        int code = selectChild(db, ownerId, parentId, candidate, other);
        if (code == kNodeMissing) {
            name = candidate;
            return kOk;
        }
        if (code != kOk) {
            return code;
        }
        // At this point `number` is the one to try next, so kMaxNameNumber itself is still tried
        // before the search gives up.
        if (!allowNumbered || number > kMaxNameNumber) {
            return kNameConflict;
        }
        candidate = numberedName(name, number);
        // The suffix can push a name over the length limit, which ends the search even though the
        // original name was valid.
        if (validateNodeName(candidate) != kOk) {
            return kNameInvalid;
        }
    }
}

// Only `a` is folded, so `b` must be given in lower case; an upper-case letter in it would never
// match.
bool equalsIgnoreCase(const std::string& a, const char* b) {
    size_t length = std::char_traits<char>::length(b);
    if (a.size() != length) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) {
            return false;
        }
    }
    return true;
}

// The SQL of a sort key, or null for a field that is not offered.
const char* sortColumns(const std::string& field) {
    // The caller's field text is compared with this list and does not reach the SQL itself. Each
    // %s is replaced by the direction, so a key with two columns sorts both the same way. The
    // field names must be in lower case for equalsIgnoreCase.
    static const struct {
        const char* field;
        const char* columns;
    } kWhitelist[] = {
        {"name", "name COLLATE NOCASE %s"},
        {"type", "type %s"},
        {"typestr", "type %s, ext %s"},
        {"size", "size %s"},
        {"mtime", "mtime %s"},
        {"modifiedat", "mtime %s"},
        {"ctime", "ctime %s"},
        {"createdat", "ctime %s"},
        {"id", "id %s"},
    };
    for (const auto& entry : kWhitelist) {
        if (equalsIgnoreCase(field, entry.field)) {
            return entry.columns;
        }
    }
    return nullptr;
}

// The ORDER BY of a page. The id ends it, in the direction of the last key, so pages never
// overlap and an index on the last key can serve the order.
std::string orderClause(const PageParam& page) {
    // For typestr "desc" followed by size "asc" the result is " ORDER BY type DESC, ext DESC, size
    // ASC, id ASC". Unknown fields are skipped and leave the direction alone; when no known field
    // remains, the default order ends with id ASC.
    std::string clause;
    const char* direction = "ASC";
    for (const OrderParam& order : page.orders) {
        const char* columns = sortColumns(order.field);
        if (columns == nullptr) {
            continue;
        }
        // Anything other than "desc", including an empty text, sorts ascending.
        direction = equalsIgnoreCase(order.direction, "desc") ? "DESC" : "ASC";
        std::string text = columns;
        for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s")) {
            text.replace(at, 2, direction);
        }
        clause += clause.empty() ? " ORDER BY " : ", ";
        clause += text;
    }
    if (clause.empty()) {
        clause = " ORDER BY type ASC, name COLLATE NOCASE ASC";
    }
    return clause + ", id " + direction;
}

// Escapes the LIKE wildcards so the keyword matches as typed.
std::wstring likePattern(const std::wstring& keyword) {
    // The keyword 50%_a becomes %50\%\_a%. The backslash has to be escaped too, because it is the
    // escape character of the query in search. An empty keyword gives %%, which matches every
    // name.
    std::wstring pattern = L"%";
    for (wchar_t c : keyword) {
        if (c == L'%' || c == L'_' || c == L'\\') {
            pattern += L'\\';
        }
        pattern += c;
    }
    return pattern + L"%";
}

// `where` goes into the SQL as it is, so it must be fixed text with its values as parameters. It
// is used in two statements and bindWhere is called for both. Parameters 8 and 9 belong to the
// page and must not appear in it. The caller's lock covers both statements, so total and rows
// agree.
int pageRows(sqlite3* db, const std::string& where, const PageParam& page,
             const std::function<void(SqlStatement&)>& bindWhere, std::list<NodeRow>& rows,
             int64_t& total) {
    if (page.offset < 0) {
        return kInvalidArgument;
    }
    std::string countSql = "SELECT COUNT(*) FROM nodes WHERE " + where;
    SqlStatement count(db, countSql.c_str());
    bindWhere(count);
    if (!count.step()) {
        return kDatabaseError;
    }
    total = count.int64At(0);

    // The page is chosen over ids alone, so a deep offset skips narrow rows only.
    std::string order = orderClause(page);
    // The order is given twice: inside, it decides which ids fall on the page; outside, it sorts
    // the rows, because IN keeps no order.
    std::string sql = std::string("SELECT ") + kNodeColumns +
                      " FROM nodes WHERE id IN (SELECT id FROM nodes WHERE " + where + order +
                      " LIMIT ?8 OFFSET ?9)" + order;
    SqlStatement statement(db, sql.c_str());
    bindWhere(statement);
    // SQLite reads a negative LIMIT as no limit, so each negative value asks for everything from
    // the offset on. A limit of 0 returns no rows but still fills total.
    statement.bind(8, page.limit < 0 ? int64_t(-1) : int64_t(page.limit));
    statement.bind(9, page.offset);
    return readRows(statement, rows, readNode);
}

}  // namespace

// "." and ".." and both separators are refused because they have a meaning in paths. The length is
// counted in wchar_t units, not in characters.
int validateNodeName(const std::wstring& name) {
    if (name.empty() || name == L"." || name == L".." || name.size() > kMaxNameLength) {
        return kNameInvalid;
    }
    for (wchar_t c : name) {
        if (c == L'\0' || c == L'\\' || c == L'/') {
            return kNameInvalid;
        }
    }
    return kOk;
}

// FILETIME counts 100-nanosecond steps since 1601 in UTC, so values compare correctly across time
// zones.
int64_t currentFileTime() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return static_cast<int64_t>(win32::fileTimeToValue(now));
}

// Puts the number before the last extension: "photo.jpg" with 2 gives "photo (2).jpg", and
// "a.tar.gz" with 1 gives "a.tar (1).gz". Without an extension, or with the only dot in front, it
// goes to the end, as in ".profile (1)".
std::wstring numberedName(const std::wstring& name, int number) {
    size_t dot = name.rfind(L'.');
    std::wstring suffix = L" (" + std::to_wstring(number) + L")";
    if (dot == std::wstring::npos || dot == 0) {
        return name + suffix;
    }
    return name.substr(0, dot) + suffix + name.substr(dot);
}

// The owner and the blob id are not carried over.
FILE_DIR_INFO toFileDirInfo(const NodeRow& row) {
    FILE_DIR_INFO info;
    info.id = row.id;
    info.parentId = row.parentId;
    info.name = row.name;
    info.type = row.type;
    info.size = row.size;
    info.mtime = row.mtime;
    info.ctime = row.ctime;
    info.version = row.version;
    info.flags = row.flags;
    info.extraType = row.extraType;
    return info;
}

int NodeTable::getNode(int64_t id, NodeRow& row) {
    CloudStore::ReadLock lock(*store_);
    return selectNode(lock.db(), id, row);
}

int NodeTable::findChild(int64_t ownerId, int64_t parentId, const std::wstring& name,
                         NodeRow& row) {
    CloudStore::ReadLock lock(*store_);
    return selectChild(lock.db(), ownerId, parentId, name, row);
}

// The name is only looked up, not reserved. Another call may take it before it is used, so the
// later insert must still be ready for kNameConflict. The folder itself is not checked.
int NodeTable::freeName(int64_t ownerId, int64_t parentId, std::wstring& name) {
    int result = validateNodeName(name);
    if (result != kOk) {
        return result;
    }
    CloudStore::Lock lock(*store_);
    return freeNameIn(lock.db(), ownerId, parentId, true, name);
}

// The parent is not checked: an unknown folder gives an empty list and a total of 0, not an error.
int NodeTable::listChildren(int64_t ownerId, int64_t parentId, const PageParam& page,
                            std::list<NodeRow>& rows, int64_t& total) {
    CloudStore::ReadLock lock(*store_);
    return pageRows(
        lock.db(), "owner_id=?1 AND parent_id=?2", page,
        [&](SqlStatement& s) { s.bind(1, ownerId).bind(2, parentId); }, rows, total);
}

// Covers the whole space of the owner, whatever the folder. The lambda refers to `pattern`, which
// must therefore live until pageRows returns.
int NodeTable::search(int64_t ownerId, const std::wstring& keyword, const PageParam& page,
                      std::list<NodeRow>& rows, int64_t& total) {
    std::wstring pattern = likePattern(keyword);
    CloudStore::ReadLock lock(*store_);
    return pageRows(
        lock.db(), "owner_id=?1 AND name LIKE ?2 ESCAPE '\\'", page,
        [&](SqlStatement& s) { s.bind(1, ownerId).bind(2, pattern); }, rows, total);
}

// The node itself is not in the result, and neither is the root, which has no row. For 9 in 5 in 2
// the loop collects 5 and then 2, and the reversal returns 2, 5. Pass an empty vector, since the
// reversal covers everything in it.
int NodeTable::ancestors(int64_t id, std::vector<NodeRow>& rows) {
    CloudStore::ReadLock lock(*store_);
    NodeRow row;
    int result = selectNode(lock.db(), id, row);
    for (int depth = 0; result == kOk && row.parentId > 0; ++depth) {
        if (depth >= kMaxDepth) {
            return kDatabaseError;
        }
        NodeRow parent;
        result = selectNode(lock.db(), row.parentId, parent);
        if (result == kOk) {
            rows.push_back(parent);
            row = parent;
        }
    }
    std::reverse(rows.begin(), rows.end());
    return result;
}

int NodeTable::isInSubtree(int64_t id, int64_t ancestorId, bool& inside) {
    CloudStore::ReadLock lock(*store_);
    return subtreeInside(lock.db(), id, ancestorId, inside);
}

// On success the row describes the folder that is now there. With reuseExisting it is replaced
// completely by the stored one, including its id, times and spelling of the name. A file of that
// name is a conflict either way.
int NodeTable::createFolder(NodeRow& row, bool reuseExisting) {
    int result = validateNodeName(row.name);
    if (result != kOk) {
        return result;
    }
    // These fields are fixed for a folder, whatever the caller passed; the times and flags are
    // taken from the caller.
    row.type = 0;
    row.blobId = -1;
    row.version = 0;
    row.size = 0;
    return store_->transaction([&](sqlite3* db) -> int {
        int code = checkFolder(db, row.ownerId, row.parentId);
        if (code != kOk) {
            return code;
        }
        NodeRow existing;
        code = selectChild(db, row.ownerId, row.parentId, row.name, existing);
        if (code == kOk) {
            if (reuseExisting && existing.type == 0) {
                row = existing;
                return kOk;
            }
            return kNameConflict;
        }
        return code == kNodeMissing ? insertNode(db, row) : code;
    });
}

int NodeTable::rename(int64_t id, const std::wstring& name, int64_t mtime) {
    int result = validateNodeName(name);
    if (result != kOk) {
        return result;
    }
    return store_->transaction([&](sqlite3* db) -> int {
        NodeRow row;
        int code = selectNode(db, id, row);
        if (code != kOk) {
            return code;
        }
        NodeRow other;
        code = selectChild(db, row.ownerId, row.parentId, name, other);
        // The lookup ignores case, so changing "notes" to "Notes" finds the node itself, which
        // must not count as a conflict.
        if (code == kOk && other.id != id) {
            return kNameConflict;
        }
        if (code != kOk && code != kNodeMissing) {
            return code;
        }
        SqlStatement statement(db, "UPDATE nodes SET name=?2, ext=?3, mtime=?4 WHERE id=?1");
        statement.bind(1, id).bind(2, name);
        statement.bind(3, row.type == 0 ? std::wstring() : lowerExtension(name));
        statement.bind(4, mtime);
        return statement.exec();
    });
}

// The target must belong to the same owner, so a move never changes the space. Only the moved row
// is written; what lies below a folder follows through its parent_id.
int NodeTable::move(int64_t id, int64_t newParentId, int64_t mtime) {
    return store_->transaction([&](sqlite3* db) -> int {
        NodeRow row;
        int code = selectNode(db, id, row);
        if (code != kOk) {
            return code;
        }
        code = checkFolder(db, row.ownerId, newParentId);
        if (code != kOk) {
            return code;
        }
        // A folder placed in itself or below itself would form a cycle that is cut off from the
        // root.
        if (row.type == 0) {
            bool inside = false;
            code = subtreeInside(db, newParentId, id, inside);
            if (code != kOk) {
                return code;
            }
            if (inside) {
                return kMoveIntoOwnSubtree;
            }
        }
        // Must come before the name lookup, which would find the node itself in its own folder and
        // report a conflict. The mtime stays as it was.
        if (row.parentId == newParentId) {
            return kOk;
        }
        NodeRow other;
        code = selectChild(db, row.ownerId, newParentId, row.name, other);
        if (code == kOk) {
            return kNameConflict;
        }
        if (code != kNodeMissing) {
            return code;
        }
        SqlStatement statement(db, "UPDATE nodes SET parent_id=?2, mtime=?3 WHERE id=?1");
        statement.bind(1, id).bind(2, newParentId).bind(3, mtime);
        return statement.exec();
    });
}

// Deletes the node with everything below it and all versions. The blob ids are collected inside
// the transaction but their files are removed outside it.
int NodeTable::removeTree(int64_t id) {
    std::set<int64_t> blobs;
    int result = store_->transaction([&](sqlite3* db) -> int {
        NodeRow row;
        int code = selectNode(db, id, row);
        if (code != kOk) {
            return code;
        }
        std::vector<int64_t> ids;
        code = collectSubtree(db, id, ids);
        // After the first failure the remaining rounds do nothing, and the code goes back to the
        // transaction.
        for (int64_t each : ids) {
            if (code == kOk) {
                code = collectBlobs(db, each, blobs);
            }
            if (code == kOk) {
                code = execById(db, "DELETE FROM node_versions WHERE node_id=?1", each);
            }
            if (code == kOk) {
                code = execById(db, "DELETE FROM nodes WHERE id=?1", each);
            }
        }
        return code == kOk ? dropReferenced(db, blobs) : code;
    });
    // Deleting a file cannot be rolled back, so it waits for the transaction to succeed. A stop
    // before this point leaves an unused file rather than a version without content.
    if (result == kOk) {
        for (int64_t blob : blobs) {
            store_->removeBlobFile(store_->blobPath(blob));
        }
    }
    return result;
}

// The target may belong to another owner. `freeName` decides whether a taken name is numbered or
// answered with kNameConflict, and applies to the top node only.
int NodeTable::copyTree(int64_t id, int64_t ownerId, int64_t parentId, int64_t time, bool freeName,
                        NodeRow& copy) {
    return store_->transaction([&](sqlite3* db) -> int {
        NodeRow source;
        int code = selectNode(db, id, source);
        if (code != kOk) {
            return code;
        }
        code = checkFolder(db, ownerId, parentId);
        if (code != kOk) {
            return code;
        }
        // Without this check the new folder would be among the children that copyChildren reads
        // next, and the copy would go on copying itself.
        if (source.type == 0) {
            bool inside = false;
            code = subtreeInside(db, parentId, id, inside);
            if (code != kOk) {
                return code;
            }
            if (inside) {
                return kMoveIntoOwnSubtree;
            }
        }
        // Changes source.name in memory only; copyNode then writes the copy under that name.
        code = freeNameIn(db, ownerId, parentId, freeName, source.name);
        if (code != kOk) {
            return code;
        }
        code = copyNode(db, source, ownerId, parentId, time, copy);
        if (code == kOk && source.type == 0) {
            code = copyChildren(db, source.id, ownerId, copy.id, time, 0);
        }
        return code;
    });
}

int NodeTable::addFileVersion(int64_t ownerId, int64_t parentId, const std::wstring& name,
                              int64_t size, int64_t blobId, int64_t time, NodeRow& row) {
    return store_->transaction([&](sqlite3* db) -> int {
        return addFileVersionIn(db, ownerId, parentId, name, size, blobId, time, row);
    });
}

// Opens no transaction of its own. The caller must run it inside one, because node, version and
// content columns are written by separate statements and a failure in between has to undo the
// earlier ones.
int NodeTable::addFileVersionIn(sqlite3* db, int64_t ownerId, int64_t parentId,
                                const std::wstring& name, int64_t size, int64_t blobId,
                                int64_t time, NodeRow& row) {
    int code = validateNodeName(name);
    if (code != kOk) {
        return code;
    }
    if (blobId < 0 || size < 0) {
        return kInvalidArgument;
    }
    code = checkFolder(db, ownerId, parentId);
    if (code != kOk) {
        return code;
    }
    code = selectChild(db, ownerId, parentId, name, row);
    // A folder of the same name is never replaced by a file.
    if (code == kOk && row.type == 0) {
        return kNameConflict;
    }
    // The node has to be inserted first, since the version row needs its id. An existing file
    // keeps its creation time and the stored spelling of its name, even if `name` differs in case.
    if (code == kNodeMissing) {
        row = NodeRow();
        row.ownerId = ownerId;
        row.parentId = parentId;
        row.name = name;
        row.type = 1;
        row.ctime = time;
        code = insertNode(db, row);
    } else if (code != kOk) {
        return code;
    }
    VersionRow version{-1, row.id, size, time, blobId};
    if (code == kOk) {
        code = insertVersion(db, version);
    }
    if (code == kOk) {
        // An existing file at version 3 becomes 4 here, and its row now shows the size and blob of
        // the version just added.
        code = updateFileContent(db, row.id, version, row.version + 1, time);
    }
    // Read again so that the caller gets the stored values and not the state before the update.
    return code == kOk ? selectNode(db, row.id, row) : code;
}

// dropReferenced empties the set when some version still uses the blob. A failed query also counts
// as named, so a caller that deletes unnamed blobs keeps the file when in doubt.
bool NodeTable::isBlobNamed(sqlite3* db, int64_t blobId) {
    std::set<int64_t> blobs{blobId};
    return dropReferenced(db, blobs) != kOk || blobs.empty();
}

// Newest first by id, and appended to the vector. An unknown file gives no versions and kOk.
int NodeTable::listVersions(int64_t fileId, std::vector<VersionRow>& versions) {
    CloudStore::ReadLock lock(*store_);
    SqlStatement statement(lock.db(),
                           "SELECT id, node_id, size, time, blob_id FROM node_versions WHERE"
                           " node_id=?1 ORDER BY id DESC");
    statement.bind(1, fileId);
    while (statement.step()) {
        versions.push_back({statement.int64At(0), statement.int64At(1), statement.int64At(2),
                            statement.int64At(3), statement.int64At(4)});
    }
    return statement.result() == SQLITE_DONE ? kOk : kDatabaseError;
}

// A missing version is reported as kNodeMissing, the same code as a missing node, so callers that
// accept either kind of id have one case to handle.
int NodeTable::getVersion(int64_t versionId, VersionRow& version) {
    CloudStore::ReadLock lock(*store_);
    SqlStatement statement(lock.db(),
                           "SELECT id, node_id, size, time, blob_id FROM node_versions WHERE"
                           " id=?1");
    statement.bind(1, versionId);
    if (statement.step()) {
        version = {statement.int64At(0), statement.int64At(1), statement.int64At(2),
                   statement.int64At(3), statement.int64At(4)};
        return kOk;
    }
    return statement.result() == SQLITE_DONE ? kNodeMissing : int(kDatabaseError);
}

// Of the versions 11, 14 and 20 of a file, 14 can be removed and the count goes from 3 to 2, while
// 20 is refused. As with removeTree, the blob file goes only after success and only if no other
// version uses it.
int NodeTable::removeVersion(int64_t versionId) {
    std::set<int64_t> blobs;
    int result = store_->transaction([&](sqlite3* db) -> int {
        SqlStatement select(db, "SELECT node_id, blob_id FROM node_versions WHERE id=?1");
        select.bind(1, versionId);
        if (!select.step()) {
            return select.result() == SQLITE_DONE ? kNodeMissing : kDatabaseError;
        }
        int64_t nodeId = select.int64At(0);
        blobs.insert(select.int64At(1));
        VersionRow newest;
        int code = newestVersion(db, nodeId, newest);
        if (code != kOk) {
            return code;
        }
        // The file's row shows the size and blob of its newest version, so that one has to stay.
        // It also means that a file does not lose its last version here.
        if (newest.id == versionId) {
            return kInvalidArgument;
        }
        code = execById(db, "DELETE FROM node_versions WHERE id=?1", versionId);
        if (code == kOk) {
            code = execById(db, "UPDATE nodes SET version=version-1 WHERE id=?1", nodeId);
        }
        return code == kOk ? dropReferenced(db, blobs) : code;
    });
    if (result == kOk) {
        for (int64_t blob : blobs) {
            store_->removeBlobFile(store_->blobPath(blob));
        }
    }
    return result;
}

// Takes a file id, meaning its newest version, or a version id. Trying the node first is
// unambiguous because both kinds of id come from one sequence. An old version is returned with the
// file's present name and folder but its own size and blob.
int NodeTable::resolveContent(int64_t id, ContentRef& content) {
    CloudStore::ReadLock lock(*store_);
    sqlite3* db = lock.db();
    NodeRow node;
    VersionRow version;
    int result = selectNode(db, id, node);
    if (result == kOk) {
        if (node.type != 1) {
            return kInvalidArgument;
        }
        result = newestVersion(db, id, version);
        if (result == kNoSuchRow) {
            return kNodeMissing;
        }
    } else if (result == kNodeMissing) {
        // getVersion takes the read lock again while this method holds it, so this call depends on
        // the lock being recursive.
        result = getVersion(id, version);
        if (result == kOk) {
            result = selectNode(db, version.nodeId, node);
        }
    }
    if (result != kOk) {
        return result;
    }
    content = {node.id,   version.id,   node.ownerId,  node.parentId,
               node.name, version.size, version.blobId};
    return kOk;
}

// Replaces the earlier provider. An empty one leaves users without rights in spaces they do not
// own.
void NodeTable::setRightsProvider(RightsProvider provider) {
    std::lock_guard<std::mutex> guard(rightsMutex());
    rightsProvider() = std::move(provider);
}

// A null node asks about the root of ownerId's space; with a node given, ownerId is ignored and
// the node's own owner counts.
int NodeTable::rightsOf(int64_t userId, int64_t ownerId, const NodeRow* node) {
    // Checked before the comparison of owners, so an unset user id of -1 cannot match an unset
    // owner.
    if (userId < 0) {
        return 0;
    }
    int64_t owner = node != nullptr ? node->ownerId : ownerId;
    if (owner == userId) {
        return kAllRights;
    }
    // The provider is copied under the mutex and called without it. The mutex is not recursive, so
    // a provider that itself calls rightsOf would otherwise block on it.
    RightsProvider provider;
    {
        std::lock_guard<std::mutex> guard(rightsMutex());
        provider = rightsProvider();
    }
    if (!provider) {
        return 0;
    }
    // The root has no row in the table, so a folder with id 0 stands in for it and the provider
    // always receives a node.
    NodeRow root;
    root.id = 0;
    root.ownerId = owner;
    root.type = 0;
    return provider(*store_, userId, node != nullptr ? *node : root);
}

}  // namespace tomrel::cloud
