// The registry over per-user hive files.
//
// Store format. The store folder (registryHostFolder(), mode 0700) holds one UTF-8 text
// file per hive, "HKCU.hive" and "HKLM.hive" (mode 0600), and a lock file beside each
// ("HKCU.lock", "HKLM.lock"). A hive file reads:
//
//     orvane-registry 1
//     []                                        the hive's root, only when it has values
//     AppPath=1:43003a005c000000
//     [SOFTWARE\Korvath\OrvaneApp\Orvane\Setting]
//     UserID=1:3100320000 00                    (no blank inside; shown for reading)
//     @=4:2a000000
//
// Every key has a header line "[" path "]", its components joined by "\" in the case
// they were created with; parents come before their children, so empty keys persist.
// The key's values follow, one "name=type:hex" line each, in the order they were first
// set: the name ("@" is the unnamed default value), the decimal REG_* type and the raw
// data as lower-case hex (text types are UTF-16LE, as on Windows). In paths and names
// the bytes "%", "=", "[", "]", "@", control characters and DEL are written as "%XX".
// Lines end in LF (CRLF is read too); blank lines and lines starting with "#" are
// ignored. Any other line makes the hive unreadable: calls fail with ERROR_BADDB and
// the file is left as it is.
//
// Every read takes a shared flock on the hive's lock file and parses the file anew;
// every change takes the exclusive flock, re-reads, changes and replaces the file
// atomically, so no change made by another process is lost.
#include "platform/win32/Registry.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>

#include "platform/win32/HostFiles.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Unicode.h"

namespace win32 {

wchar_t foldCase(wchar_t c) {
    if (c >= L'A' && c <= L'Z') return c + 32;
    if (c < 0xC0) return c;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F))
        return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    if (c == 0x178) return 0xFF;
    // Latin Extended-A pairs upper/lower case on even/odd code points.
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 &&
        c != 0x17F) {
        bool evenUpper = (c < 0x139) || (c > 0x148 && c < 0x179);
        if (evenUpper ? (c % 2 == 0) : (c % 2 == 1)) return c + 1;
    }
    return c;
}

std::wstring foldCase(const std::wstring& text) {
    std::wstring folded(text);
    for (auto& c : folded) c = foldCase(c);
    return folded;
}

std::vector<BYTE> regTextData(const std::wstring& text) {
    std::u16string units = toUtf16(text);
    units.push_back(u'\0');
    std::vector<BYTE> data;
    data.reserve(units.size() * 2);
    for (char16_t u : units) {
        data.push_back(static_cast<BYTE>(u & 0xFF));
        data.push_back(static_cast<BYTE>(u >> 8));
    }
    return data;
}

std::wstring regDataText(const BYTE* data, DWORD size) {
    std::u16string units;
    for (DWORD i = 0; data && i + 1 < size; i += 2) {
        char16_t u = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (u == 0) break;
        units.push_back(u);
    }
    return fromUtf16(units);
}

// ---- host files ---------------------------------------------------------------------

HostFileLock::~HostFileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the flock
}

DWORD HostFileLock::lock(const std::string& hostPath, bool exclusive) {
    if (fd_ >= 0) return ERROR_INVALID_PARAMETER;
    struct stat info;
    bool isFolder = ::stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    int fd = isFolder ? ::open(hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                      : ::open(hostPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return errorFromErrno(errno);
    int rc;
    do {
        rc = ::flock(fd, exclusive ? LOCK_EX : LOCK_SH);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        DWORD code = errorFromErrno(errno);
        ::close(fd);
        return code;
    }
    fd_ = fd;
    return ERROR_SUCCESS;
}

DWORD readHostFile(const std::string& hostPath, std::string& content, bool& exists) {
    content.clear();
    exists = false;
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ERROR_SUCCESS : errorFromErrno(errno);
    exists = true;
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            DWORD code = errorFromErrno(errno);
            ::close(fd);
            return code;
        }
        if (n == 0) break;
        content.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return ERROR_SUCCESS;
}

namespace {

void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

namespace {

// The file a write lands in: a symbolic link is written through.
std::string writeTarget(const std::string& hostPath) {
    std::string target = hostPath;
    if (char* real = ::realpath(hostPath.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    return target;
}

constexpr char kTempInfix[] = ".tmp-";
constexpr size_t kTempSuffixLength = 6;  // the XXXXXX of mkostemp

}  // namespace

int removeStaleAtomicTemps(const std::string& hostPath) {
    const std::string target = writeTarget(hostPath);
    const std::string folder = host::parentOf(target);
    const std::string prefix = target.substr(folder.size() + 1) + kTempInfix;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() == prefix.size() + kTempSuffixLength && name.compare(0, prefix.size(), prefix) == 0 &&
            ::unlink((folder + "/" + name).c_str()) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

DWORD writeHostFileAtomically(const std::string& hostPath, const std::string& content,
                              unsigned mode) {
    const std::string target = writeTarget(hostPath);
    struct stat info;
    if (::stat(target.c_str(), &info) == 0) mode = info.st_mode & 07777;
    std::string folder = host::parentOf(target);
    std::string temp = target + kTempInfix + std::string(kTempSuffixLength, 'X');
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return errorFromErrno(errno);
    bool ok = ::fchmod(fd, mode) == 0 && host::writeAll(fd, content.data(), content.size()) &&
              ::fsync(fd) == 0;
    int err = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temp.c_str(), target.c_str()) == 0) {
        syncFolder(folder);
        return ERROR_SUCCESS;
    }
    if (ok) err = errno;
    ::unlink(temp.c_str());
    DWORD code = errorFromErrno(err);
    return code == ERROR_SUCCESS ? static_cast<DWORD>(ERROR_CANTWRITE) : code;
}

std::string registryHostFolder() {
    const char* dir = std::getenv("ORVANE_REGISTRY_DIR");
    if (dir && *dir) return dir;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config) return std::string(config) + "/orvane/registry";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else {
        struct passwd entry;
        struct passwd* found = nullptr;
        char buffer[4096];
        if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found)
            home = found->pw_dir;
    }
    return home + "/.config/orvane/registry";
}

}  // namespace win32

namespace {

using win32::foldCase;
using Path = std::vector<std::wstring>;

// ---- the in-memory hive ---------------------------------------------------------------

struct Value {
    std::wstring name;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

struct Key {
    std::wstring name;
    std::vector<Value> values;                            // in the order first set
    std::map<std::wstring, std::unique_ptr<Key>> subkeys;  // by folded name

    Value* findValue(const std::wstring& valueName) {
        std::wstring folded = foldCase(valueName);
        for (auto& v : values)
            if (foldCase(v.name) == folded) return &v;
        return nullptr;
    }
    Key* findSubkey(const std::wstring& keyName) const {
        auto it = subkeys.find(foldCase(keyName));
        return it == subkeys.end() ? nullptr : it->second.get();
    }
    Key& subkey(const std::wstring& keyName, bool& created) {
        auto& slot = subkeys[foldCase(keyName)];
        if (!slot) {
            slot = std::make_unique<Key>();
            slot->name = keyName;
            created = true;
        }
        return *slot;
    }
};

Key* findKey(Key& root, const Path& path) {
    Key* key = &root;
    for (const auto& part : path) {
        key = key->findSubkey(part);
        if (!key) return nullptr;
    }
    return key;
}

Key& makeKey(Key& root, const Path& path, bool& created) {
    Key* key = &root;
    for (const auto& part : path) key = &key->subkey(part, created);
    return *key;
}

// ---- the file format ------------------------------------------------------------------

constexpr char kMagic[] = "orvane-registry 1";

bool needsEscape(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == '%' || c == '=' || c == '[' || c == ']' || c == '@';
}

std::string escapeName(const std::wstring& name) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : win32::toUtf8(name)) {
        if (needsEscape(c)) {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool unescapeName(const std::string& text, std::wstring& name) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c != '%') {
            if (needsEscape(c)) return false;
            bytes += static_cast<char>(c);
            continue;
        }
        if (i + 2 >= text.size()) return false;
        int high = hexDigit(text[i + 1]), low = hexDigit(text[i + 2]);
        if (high < 0 || low < 0) return false;
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
    }
    name = win32::fromUtf8(bytes);
    return true;
}

std::string hexOf(const std::vector<BYTE>& data) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(data.size() * 2);
    for (BYTE b : data) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

bool parseHex(const std::string& text, std::vector<BYTE>& data) {
    if (text.size() % 2) return false;
    data.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        int high = hexDigit(text[i]), low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        data.push_back(static_cast<BYTE>(high * 16 + low));
    }
    return true;
}

void writeKey(const Key& key, const std::string& path, bool isRoot, std::string& out) {
    if (!isRoot || !key.values.empty()) out += "[" + path + "]\n";
    for (const auto& v : key.values) {
        out += v.name.empty() ? std::string("@") : escapeName(v.name);
        out += "=" + std::to_string(v.type) + ":" + hexOf(v.data) + "\n";
    }
    for (const auto& entry : key.subkeys) {
        const Key& child = *entry.second;
        writeKey(child, isRoot ? escapeName(child.name) : path + "\\" + escapeName(child.name),
                 false, out);
    }
}

std::string serialize(const Key& root) {
    std::string out = std::string(kMagic) + "\n";
    writeKey(root, "", true, out);
    return out;
}

bool parseValueLine(const std::string& line, Key& key) {
    size_t eq = line.find('=');
    size_t colon = line.find(':', eq == std::string::npos ? 0 : eq);
    if (eq == std::string::npos || colon == std::string::npos) return false;
    Value value;
    std::string name = line.substr(0, eq);
    if (name != "@" && (name.empty() || !unescapeName(name, value.name))) return false;
    std::string type = line.substr(eq + 1, colon - eq - 1);
    if (type.empty() || type.size() > 10 || type.find_first_not_of("0123456789") != std::string::npos)
        return false;
    unsigned long long number = std::strtoull(type.c_str(), nullptr, 10);
    if (number > 0xFFFFFFFFull || !parseHex(line.substr(colon + 1), value.data)) return false;
    value.type = static_cast<DWORD>(number);
    if (key.findValue(value.name)) return false;
    key.values.push_back(std::move(value));
    return true;
}

bool parseKeyLine(const std::string& line, Key& root, Key*& current) {
    std::string inner = line.substr(1, line.size() - 2);
    Path path;
    size_t start = 0;
    while (!inner.empty() && start <= inner.size()) {
        size_t end = inner.find('\\', start);
        if (end == std::string::npos) end = inner.size();
        std::wstring part;
        if (end == start || !unescapeName(inner.substr(start, end - start), part)) return false;
        path.push_back(part);
        start = end + 1;
    }
    bool created = false;
    current = &makeKey(root, path, created);
    return true;
}

bool parse(const std::string& content, Key& root) {
    Key* current = &root;
    size_t pos = 0;
    bool first = true;
    while (pos < content.size()) {
        size_t end = content.find('\n', pos);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (first) {
            if (line != kMagic) return false;
            first = false;
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        bool ok = (line.front() == '[' && line.back() == ']') ? parseKeyLine(line, root, current)
                                                              : parseValueLine(line, *current);
        if (!ok) return false;
    }
    return true;
}

// ---- the hive files ---------------------------------------------------------------------

enum class Hive { User, Machine };

const char* hiveFileStem(Hive hive) { return hive == Hive::User ? "HKCU" : "HKLM"; }

DWORD ensureFolder(std::string& folder) {
    folder = win32::registryHostFolder();
    if (folder.empty() || folder[0] != '/') return ERROR_CANTOPEN;
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string prefix = folder.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return ERROR_CANTOPEN;
        if (slash == std::string::npos) break;
    }
    struct stat info;
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return ERROR_CANTOPEN;
    if ((info.st_mode & 0777) != 0700 && info.st_uid == ::getuid()) ::chmod(folder.c_str(), 0700);
    return ERROR_SUCCESS;
}

struct HivePaths {
    std::string data;
    std::string lock;
};

DWORD hivePaths(Hive hive, HivePaths& paths) {
    std::string folder;
    if (DWORD rc = ensureFolder(folder)) return rc;
    std::string stem = folder + "/" + hiveFileStem(hive);
    paths.data = stem + ".hive";
    paths.lock = stem + ".lock";
    return ERROR_SUCCESS;
}

// Once per hive and process, under the hive's lock: the temporary files of writes killed
// midway would otherwise stay beside the store for ever.
void removeStaleTempsOnce(const HivePaths& paths) {
    static std::mutex mutex;
    static std::set<std::string> cleaned;
    std::lock_guard<std::mutex> guard(mutex);
    if (cleaned.insert(paths.data).second) win32::removeStaleAtomicTemps(paths.data);
}

DWORD loadHive(const HivePaths& paths, Key& root) {
    removeStaleTempsOnce(paths);
    std::string content;
    bool exists = false;
    if (win32::readHostFile(paths.data, content, exists) != ERROR_SUCCESS) return ERROR_CANTREAD;
    if (!exists) return ERROR_SUCCESS;
    return parse(content, root) ? ERROR_SUCCESS : static_cast<DWORD>(ERROR_BADDB);
}

DWORD readHive(Hive hive, Key& root) {
    HivePaths paths;
    if (DWORD rc = hivePaths(hive, paths)) return rc;
    win32::HostFileLock lock;
    if (lock.lock(paths.lock, false) != ERROR_SUCCESS) return ERROR_CANTOPEN;
    return loadHive(paths, root);
}

// change answers a result code and sets changed when the hive must be written.
using Change = std::function<DWORD(Key& root, bool& changed)>;

DWORD updateHive(Hive hive, const Change& change) {
    HivePaths paths;
    if (DWORD rc = hivePaths(hive, paths)) return rc;
    win32::HostFileLock lock;
    if (lock.lock(paths.lock, true) != ERROR_SUCCESS) return ERROR_CANTOPEN;
    Key root;
    if (DWORD rc = loadHive(paths, root)) return rc;
    bool changed = false;
    DWORD rc = change(root, changed);
    if (rc != ERROR_SUCCESS || !changed) return rc;
    if (win32::writeHostFileAtomically(paths.data, serialize(root), 0600) != ERROR_SUCCESS)
        return ERROR_CANTWRITE;
    return ERROR_SUCCESS;
}

// ---- handles ------------------------------------------------------------------------------

enum class Root { Classes, User, Machine };

struct OpenKey {
    Root root = Root::User;
    Path path;
    REGSAM access = KEY_ALL_ACCESS;
};

class HandleTable {
public:
    static HandleTable& instance() {
        static HandleTable table;
        return table;
    }
    HKEY add(const OpenKey& key) {
        std::lock_guard<std::mutex> guard(mutex_);
        next_ += 4;
        keys_[next_] = key;
        return reinterpret_cast<HKEY>(next_);
    }
    bool find(HKEY handle, OpenKey& key) {
        std::lock_guard<std::mutex> guard(mutex_);
        auto it = keys_.find(reinterpret_cast<uintptr_t>(handle));
        if (it == keys_.end()) return false;
        key = it->second;
        return true;
    }
    bool remove(HKEY handle) {
        std::lock_guard<std::mutex> guard(mutex_);
        return keys_.erase(reinterpret_cast<uintptr_t>(handle)) > 0;
    }

private:
    std::mutex mutex_;
    uintptr_t next_ = 0x1000;
    std::unordered_map<uintptr_t, OpenKey> keys_;
};

bool predefinedRoot(HKEY handle, Root& root) {
    if (handle == HKEY_CLASSES_ROOT) root = Root::Classes;
    else if (handle == HKEY_CURRENT_USER) root = Root::User;
    else if (handle == HKEY_LOCAL_MACHINE) root = Root::Machine;
    else return false;
    return true;
}

DWORD resolveHandle(HKEY handle, OpenKey& key) {
    Root root;
    if (predefinedRoot(handle, root)) {
        key = OpenKey{root, {}, KEY_ALL_ACCESS};
        return ERROR_SUCCESS;
    }
    return HandleTable::instance().find(handle, key) ? ERROR_SUCCESS
                                                     : static_cast<DWORD>(ERROR_INVALID_HANDLE);
}

// Splits "a\b\c"; one trailing "\" is allowed, empty components are not.
DWORD parseSubKey(LPCWSTR subKey, Path& path) {
    path.clear();
    if (!subKey || !*subKey) return ERROR_SUCCESS;
    std::wstring text(subKey);
    if (text.back() == L'\\') text.pop_back();
    size_t start = 0;
    for (;;) {
        size_t end = text.find(L'\\', start);
        if (end == std::wstring::npos) end = text.size();
        if (end == start) return ERROR_INVALID_PARAMETER;
        path.push_back(text.substr(start, end - start));
        if (end == text.size()) return ERROR_SUCCESS;
        start = end + 1;
    }
}

// The 32-bit view of HKLM\SOFTWARE lives below its Wow6432Node.
void applyView(Root root, REGSAM sam, Path& path) {
    if (root != Root::Machine || !(sam & KEY_WOW64_32KEY) || path.empty()) return;
    if (foldCase(path[0]) != L"software") return;
    if (path.size() >= 2 && foldCase(path[1]) == L"wow6432node") return;
    path.insert(path.begin() + 1, L"Wow6432Node");
}

// Resolves base handle + sub key into the key the call names.
DWORD childKey(HKEY base, LPCWSTR subKey, REGSAM sam, OpenKey& key) {
    if (DWORD rc = resolveHandle(base, key)) return rc;
    Path sub;
    if (DWORD rc = parseSubKey(subKey, sub)) return rc;
    key.path.insert(key.path.end(), sub.begin(), sub.end());
    applyView(key.root, sam, key.path);
    return ERROR_SUCCESS;
}

// ---- where a handle's key lives ------------------------------------------------------------

struct Location {
    Hive hive;
    Path path;
};

Location classesIn(Hive hive, const Path& path) {
    Location at{hive, {L"Software", L"Classes"}};
    at.path.insert(at.path.end(), path.begin(), path.end());
    return at;
}

// Where reads look, in order.
std::vector<Location> readLocations(const OpenKey& key) {
    switch (key.root) {
        case Root::User: return {{Hive::User, key.path}};
        case Root::Machine: return {{Hive::Machine, key.path}};
        case Root::Classes: break;
    }
    return {classesIn(Hive::User, key.path), classesIn(Hive::Machine, key.path)};
}

// Where writes go.
Location writeLocation(const OpenKey& key) { return readLocations(key).front(); }

bool keyExists(const Location& at, DWORD& rc) {
    Key root;
    rc = readHive(at.hive, root);
    return rc == ERROR_SUCCESS && findKey(root, at.path) != nullptr;
}

// The first read location holding the key, for calls that change an existing key
// (HKCR changes the per-user key when it has one, else the machine's).
DWORD existingLocation(const OpenKey& key, Location& found) {
    for (const auto& at : readLocations(key)) {
        DWORD rc;
        if (keyExists(at, rc)) {
            found = at;
            return ERROR_SUCCESS;
        }
        if (rc != ERROR_SUCCESS) return rc;
    }
    return ERROR_FILE_NOT_FOUND;
}

// The path with each existing component in the case the hive stores it.
Path storedCase(const Location& at) {
    Key root;
    Path path = at.path;
    if (readHive(at.hive, root) != ERROR_SUCCESS) return path;
    Key* key = &root;
    for (auto& part : path) {
        key = key->findSubkey(part);
        if (!key) break;
        part = key->name;
    }
    return path;
}

// Runs visit on the key in each read location that has it, until visit answers other
// than ERROR_FILE_NOT_FOUND. A key found nowhere gives missing.
DWORD visitKey(const OpenKey& key, DWORD missing, const std::function<DWORD(Key&)>& visit) {
    bool seen = false;
    for (const auto& at : readLocations(key)) {
        Key root;
        if (DWORD rc = readHive(at.hive, root)) return rc;
        Key* found = findKey(root, at.path);
        if (!found) continue;
        seen = true;
        DWORD rc = visit(*found);
        if (rc != ERROR_FILE_NOT_FOUND) return rc;
    }
    return seen ? static_cast<DWORD>(ERROR_FILE_NOT_FOUND) : missing;
}

DWORD changeKey(const Location& at, const std::function<DWORD(Key&, bool&)>& change) {
    return updateHive(at.hive, [&](Key& root, bool& changed) -> DWORD {
        Key* key = findKey(root, at.path);
        if (!key) return ERROR_KEY_DELETED;
        return change(*key, changed);
    });
}

bool canWrite(const OpenKey& key) { return key.access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY | DELETE); }

DWORD copyData(const Value& value, LPDWORD type, LPBYTE data, LPDWORD size) {
    if (type) *type = value.type;
    DWORD needed = static_cast<DWORD>(value.data.size());
    if (!size) return ERROR_SUCCESS;
    if (data && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (data && needed) std::memcpy(data, value.data.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

DWORD copyName(const std::wstring& name, LPWSTR out, LPDWORD chars) {
    if (!out || !chars) return ERROR_INVALID_PARAMETER;
    if (*chars < name.size() + 1) return ERROR_MORE_DATA;
    std::memcpy(out, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
    *chars = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

DWORD deleteKeyAt(const OpenKey& key, bool tree) {
    if (key.path.empty()) return tree ? ERROR_INVALID_PARAMETER : ERROR_ACCESS_DENIED;
    Location at;
    if (DWORD rc = existingLocation(key, at)) return rc;
    Path parentPath(at.path.begin(), at.path.end() - 1);
    return updateHive(at.hive, [&](Key& root, bool& changed) -> DWORD {
        Key* parent = findKey(root, parentPath);
        Key* target = parent ? parent->findSubkey(at.path.back()) : nullptr;
        if (!target) return ERROR_FILE_NOT_FOUND;
        if (!tree && !target->subkeys.empty()) return ERROR_ACCESS_DENIED;
        parent->subkeys.erase(foldCase(at.path.back()));
        changed = true;
        return ERROR_SUCCESS;
    });
}

}  // namespace

LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    OpenKey key;
    if (DWORD rc = childKey(hKey, lpSubKey, samDesired, key)) return rc;
    if (!key.path.empty()) {
        Location at;
        if (DWORD rc = existingLocation(key, at)) return rc;
    }
    key.access = samDesired;
    *phkResult = HandleTable::instance().add(key);
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM samDesired,
                        const void*, PHKEY phkResult, LPDWORD lpdwDisposition) {
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    OpenKey base;
    if (DWORD rc = resolveHandle(hKey, base)) return rc;
    OpenKey key;
    if (DWORD rc = childKey(hKey, lpSubKey, samDesired, key)) return rc;
    Location existing;
    DWORD found = existingLocation(key, existing);
    if (found != ERROR_SUCCESS && found != ERROR_FILE_NOT_FOUND) return found;
    bool existed = found == ERROR_SUCCESS || key.path.empty();
    if (!existed && !(base.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
    if (!existed) {
        Location at = writeLocation(key);
        DWORD rc = updateHive(at.hive, [&](Key& root, bool& changed) -> DWORD {
            makeKey(root, at.path, changed);
            return ERROR_SUCCESS;
        });
        if (rc) return rc;
    }
    key.access = samDesired;
    *phkResult = HandleTable::instance().add(key);
    if (lpdwDisposition) *lpdwDisposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData,
                         LPDWORD lpcbData) {
    if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
    OpenKey key;
    if (DWORD rc = resolveHandle(hKey, key)) return rc;
    if (!(key.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    std::wstring name = lpValueName ? lpValueName : L"";
    return visitKey(key, ERROR_KEY_DELETED, [&](Key& found) -> DWORD {
        const Value* value = found.findValue(name);
        return value ? copyData(*value, lpType, lpData, lpcbData)
                     : static_cast<DWORD>(ERROR_FILE_NOT_FOUND);
    });
}

LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData,
                       DWORD cbData) {
    if (!lpData && cbData) return ERROR_INVALID_PARAMETER;
    OpenKey key;
    if (DWORD rc = resolveHandle(hKey, key)) return rc;
    if (!(key.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    Value value{lpValueName ? lpValueName : L"", dwType,
                std::vector<BYTE>(lpData, lpData ? lpData + cbData : lpData)};
    Location at = writeLocation(key);
    Path copyPath = key.root == Root::Classes ? storedCase(classesIn(Hive::Machine, key.path))
                                              : at.path;
    return updateHive(at.hive, [&](Key& root, bool& changed) -> DWORD {
        Key* target = findKey(root, at.path);
        // An HKCR key known only to the machine gets its per-user copy here, named as the
        // machine names it.
        if (!target && key.root == Root::Classes) target = &makeKey(root, copyPath, changed);
        if (!target) return ERROR_KEY_DELETED;
        if (Value* old = target->findValue(value.name)) {
            old->type = value.type;
            old->data = value.data;
        } else {
            target->values.push_back(value);
        }
        changed = true;
        return ERROR_SUCCESS;
    });
}

LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
    OpenKey key;
    if (DWORD rc = resolveHandle(hKey, key)) return rc;
    if (!(key.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    Location at;
    if (DWORD rc = existingLocation(key, at)) return rc == ERROR_FILE_NOT_FOUND ? ERROR_KEY_DELETED : rc;
    std::wstring folded = foldCase(lpValueName ? lpValueName : L"");
    return changeKey(at, [&](Key& target, bool& changed) -> DWORD {
        for (auto it = target.values.begin(); it != target.values.end(); ++it) {
            if (foldCase(it->name) != folded) continue;
            target.values.erase(it);
            changed = true;
            return ERROR_SUCCESS;
        }
        return ERROR_FILE_NOT_FOUND;
    });
}

LSTATUS RegDeleteKeyExW(HKEY hKey, LPCWSTR lpSubKey, REGSAM samDesired, DWORD) {
    if (!lpSubKey) return ERROR_INVALID_PARAMETER;
    OpenKey base;
    if (DWORD rc = resolveHandle(hKey, base)) return rc;
    if (!canWrite(base)) return ERROR_ACCESS_DENIED;
    OpenKey key;
    if (DWORD rc = childKey(hKey, lpSubKey, samDesired, key)) return rc;
    return deleteKeyAt(key, false);
}

LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) { return RegDeleteKeyExW(hKey, lpSubKey, 0, 0); }

LSTATUS RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey) {
    OpenKey key;
    if (DWORD rc = resolveHandle(hKey, key)) return rc;
    if (!canWrite(key)) return ERROR_ACCESS_DENIED;
    if (lpSubKey && *lpSubKey) {
        if (DWORD rc = childKey(hKey, lpSubKey, 0, key)) return rc;
        return deleteKeyAt(key, true);
    }
    Location at;
    if (DWORD rc = existingLocation(key, at)) return rc == ERROR_FILE_NOT_FOUND ? ERROR_KEY_DELETED : rc;
    return changeKey(at, [](Key& target, bool& changed) -> DWORD {
        changed = !target.values.empty() || !target.subkeys.empty();
        target.values.clear();
        target.subkeys.clear();
        return ERROR_SUCCESS;
    });
}

LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD,
                      LPWSTR lpClass, LPDWORD lpcchClass, LPFILETIME lpftLastWriteTime) {
    OpenKey key;
    if (DWORD rc = resolveHandle(hKey, key)) return rc;
    if (!(key.access & KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
    std::map<std::wstring, std::wstring> names;  // merged over the locations, by folded name
    DWORD rc = visitKey(key, ERROR_KEY_DELETED, [&](Key& found) -> DWORD {
        for (const auto& entry : found.subkeys) names.emplace(entry.first, entry.second->name);
        return ERROR_FILE_NOT_FOUND;  // go on to the next location
    });
    if (rc != ERROR_FILE_NOT_FOUND) return rc;
    if (dwIndex >= names.size()) return ERROR_NO_MORE_ITEMS;
    auto it = std::next(names.begin(), dwIndex);
    if (DWORD copied = copyName(it->second, lpName, lpcchName)) return copied;
    if (lpClass && lpcchClass && *lpcchClass) {
        lpClass[0] = L'\0';
        *lpcchClass = 0;
    }
    if (lpftLastWriteTime) *lpftLastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
}

LSTATUS RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName,
                      LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
    if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
    OpenKey key;
    if (DWORD rc = resolveHandle(hKey, key)) return rc;
    if (!(key.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    std::vector<Value> values;  // per-user values hide the machine's of the same name
    DWORD rc = visitKey(key, ERROR_KEY_DELETED, [&](Key& found) -> DWORD {
        for (const auto& v : found.values) {
            bool hidden = false;
            for (const auto& seen : values) hidden = hidden || foldCase(seen.name) == foldCase(v.name);
            if (!hidden) values.push_back(v);
        }
        return ERROR_FILE_NOT_FOUND;
    });
    if (rc != ERROR_FILE_NOT_FOUND) return rc;
    if (dwIndex >= values.size()) return ERROR_NO_MORE_ITEMS;
    const Value& value = values[dwIndex];
    if (DWORD copied = copyName(value.name, lpValueName, lpcchValueName)) return copied;
    return copyData(value, lpType, lpData, lpcbData);
}

LSTATUS RegCloseKey(HKEY hKey) {
    Root root;
    if (predefinedRoot(hKey, root)) return ERROR_SUCCESS;
    return HandleTable::instance().remove(hKey) ? ERROR_SUCCESS
                                                : static_cast<LSTATUS>(ERROR_INVALID_HANDLE);
}
