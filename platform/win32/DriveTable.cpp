/*
 * Maps drive letters to host folders and translates paths in both directions. The table loads
 * lazily from the environment under its own mutex; find and drives hand out copies, so callers
 * work on them without the lock. toHostPath first normalizes with fullWindowsPath, then walks down
 * from the drive's root, letting matchOnDisk correct the case of each component. Folder listings
 * read for that match sit in a second cache with a separate mutex and stay usable while the
 * folder's stamp is unchanged. Relative paths depend on currentDirectory, which may itself lock
 * the drive table, so it must not be called with the table's mutex held.
 */
#include "platform/win32/DriveTable.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/win32/Drives.h"
#include "platform/win32/HostFiles.h"
#include "platform/win32/Unicode.h"

namespace win32 {

namespace {

struct TableState {
    std::mutex mutex;
    // Separate from drives.empty(): a table emptied through remove stays empty and is not loaded
    // again until reset.
    bool loaded = false;
    std::map<wchar_t, DriveInfo> drives;
};

TableState& state() {
    static TableState table;
    return table;
}

// Turns "/mnt/d//" into "/mnt/d" but keeps "/" whole. toWindowsPath relies on this when it looks
// for the separator right after the root.
std::string trimTrailingSlashes(std::string root) {
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

std::wstring defaultFileSystem(UINT type) {
    switch (type) {
        case DRIVE_REMOVABLE: return L"FAT32";
        case DRIVE_CDROM: return L"CDFS";
        default: return L"NTFS";
    }
}

// A stable serial per drive, so file ids from two drives never look alike.
DWORD serialFor(wchar_t letter, const std::string& root) {
    uint32_t hash = 2166136261u;
    auto mix = [&hash](unsigned char c) { hash = (hash ^ c) * 16777619u; };
    mix(static_cast<unsigned char>(letter));
    for (char c : root) mix(static_cast<unsigned char>(c));
    // Zero is reserved: completed reads it as "no serial given" and would compute one.
    return hash == 0 ? 1 : hash;
}

// Normalizes a drive before it enters the table. Letter and root come first because the serial is
// hashed from them: "d" with "/mnt/d/" and "D" with "/mnt/d" get the same number. A file system or
// serial the caller supplied is kept.
DriveInfo completed(DriveInfo drive) {
    drive.letter = static_cast<wchar_t>(std::towupper(drive.letter));
    drive.hostRoot = trimTrailingSlashes(drive.hostRoot);
    if (drive.fileSystem.empty()) drive.fileSystem = defaultFileSystem(drive.type);
    if (drive.serialNumber == 0) drive.serialNumber = serialFor(drive.letter, drive.hostRoot);
    return drive;
}

bool parseType(const std::string& word, UINT& type) {
    static const std::map<std::string, UINT> kTypes = {
        {"fixed", DRIVE_FIXED},   {"removable", DRIVE_REMOVABLE}, {"remote", DRIVE_REMOTE},
        {"cdrom", DRIVE_CDROM},   {"ramdisk", DRIVE_RAMDISK}};
    auto found = kTypes.find(word);
    // Words are matched exactly and in lower case; an unknown one makes parseEntry reject the
    // whole entry.
    if (found == kTypes.end()) return false;
    type = found->second;
    return true;
}

// One "D=/mnt/d[,removable]" entry; malformed entries are skipped.
bool parseEntry(const std::string& entry, DriveInfo& drive) {
    // The shortest valid entry is three characters, such as "D=/".
    if (entry.size() < 3 || entry[1] != '=' || !std::isalpha(static_cast<unsigned char>(entry[0])))
        return false;
    std::string rest = entry.substr(2);
    UINT type = DRIVE_FIXED;
    // For "D=/mnt/d,removable" the rest is "/mnt/d,removable" with the comma at 6, leaving
    // "/mnt/d" as the root. A root containing a comma therefore cannot be expressed.
    size_t comma = rest.find(',');
    if (comma != std::string::npos) {
        if (!parseType(rest.substr(comma + 1), type)) return false;
        rest.resize(comma);
    }
    if (rest.empty() || rest[0] != '/') return false;
    drive = DriveInfo{};
    drive.letter = static_cast<wchar_t>(std::toupper(static_cast<unsigned char>(entry[0])));
    drive.hostRoot = rest;
    drive.type = type;
    // DriveInfo starts out as NTFS, so it is cleared to let completed choose by type; otherwise a
    // removable drive would never become FAT32.
    drive.fileSystem.clear();
    return true;
}

// Tries HOME when it is absolute, then the user's passwd entry, then "/", so drive C always has a
// root.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    const passwd* user = ::getpwuid(::getuid());
    return user && user->pw_dir ? user->pw_dir : "/";
}

// Rebuilds the table; the caller holds its mutex. When a letter appears twice the later entry
// wins, and if no entry parses the table falls back to C: alone.
void loadLocked(TableState& table) {
    table.drives.clear();
    table.loaded = true;
    const char* spec = std::getenv("ORVANE_DRIVES");
    if (spec && *spec) {
        std::string text = spec;
        size_t start = 0;
        // "C=/home/me;D=/mnt/d" has 19 characters: the first entry ends at 10, the second runs
        // from 11 to 19, and start becomes 20, which ends the loop. A trailing semicolon yields an
        // empty entry that parseEntry rejects.
        while (start <= text.size()) {
            size_t end = text.find(';', start);
            if (end == std::string::npos) end = text.size();
            DriveInfo drive;
            if (parseEntry(text.substr(start, end - start), drive))
                table.drives[static_cast<wchar_t>(drive.letter)] = completed(drive);
            start = end + 1;
        }
        if (!table.drives.empty()) return;
    }
    DriveInfo c;
    c.letter = L'C';
    c.hostRoot = homeFolder();
    table.drives[L'C'] = completed(c);
}

// Hands the locked mutex back through lock, so the returned reference may be used only while the
// caller keeps that lock.
TableState& loadedState(std::unique_lock<std::mutex>& lock) {
    TableState& table = state();
    lock = std::unique_lock<std::mutex>(table.mutex);
    if (!table.loaded) loadLocked(table);
    return table;
}

bool forbiddenInName(wchar_t c) {
    // The control character test comes first and also catches NUL, which wcschr would otherwise
    // match as the string's terminator.
    return c < 32 || std::wcschr(L"<>:\"/\\|?*", c) != nullptr;
}

std::wstring upperCase(const std::wstring& text) {
    std::wstring upper = text;
    for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
    return upper;
}

// What a listing of a folder learnt: each name in upper case and the on-disk name it
// matches, valid while the folder has the same identity and change time.
struct FolderListing {
    HostFolderStamp stamp;
    std::unordered_map<std::wstring, std::string> byUpperName;
};

struct ListingCache {
    // At this count the whole cache is emptied instead of evicting single folders; the cost is
    // only that listings are read again.
    static constexpr size_t kMaxFolders = 64;
    std::mutex mutex;
    std::unordered_map<std::string, FolderListing> folders;
    size_t reads = 0;
};

ListingCache& listingCache() {
    static ListingCache cache;
    return cache;
}

bool readListing(const std::string& folder, FolderListing& listing) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    while (const dirent* entry = ::readdir(dir)) {
        std::string candidate = entry->d_name;
        std::string& best = listing.byUpperName[upperCase(fromUtf8(candidate))];
        // Names differing only in case share one key, and readdir promises no order. Taking the
        // smallest byte string means "README" beats "Readme" on every read.
        if (best.empty() || candidate < best) best = candidate;  // deterministic choice
    }
    ::closedir(dir);
    return true;
}

// The on-disk name in folder that matches name ignoring case; name itself when none does.
// The exact name is tried first; a listing is read only when it is missing, and kept for
// the next missing names while the folder is unchanged.
std::string matchOnDisk(const std::string& folder, const std::string& name) {
    struct stat st {};
    std::string exact = host::joinPath(folder, name);
    // lstat does not follow links, so a dangling symbolic link still counts as an existing name.
    if (::lstat(exact.c_str(), &st) == 0) return name;
    // The stamp is taken before the folder is read. If an entry appears during the read, the kept
    // stamp is already out of date and the next lookup reads again; a stamp taken afterwards could
    // hide the change.
    HostFolderStamp stamp;
    if (!hostFolderStamp(folder, stamp)) return name;
    const std::wstring wanted = upperCase(fromUtf8(name));
    ListingCache& cache = listingCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    auto known = cache.folders.find(folder);
    if (known == cache.folders.end() || !(known->second.stamp == stamp)) {
        FolderListing listing;
        listing.stamp = stamp;
        // A folder that may be entered but not listed ends up here, and the name is used as given.
        if (!readListing(folder, listing)) return name;
        ++cache.reads;
        if (cache.folders.size() >= ListingCache::kMaxFolders) cache.folders.clear();
        known = cache.folders.insert_or_assign(folder, std::move(listing)).first;
    }
    auto match = known->second.byUpperName.find(wanted);
    return match == known->second.byUpperName.end() ? name : match->second;
}

bool isDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// Splits "X:\a\b" (already absolute and clean) into the letter and its components.
void splitFull(const std::wstring& full, wchar_t& letter, std::vector<std::wstring>& parts) {
    letter = static_cast<wchar_t>(std::towupper(full[0]));
    parts.clear();
    // Skips "X:\", so a bare root yields no components.
    size_t start = 3;
    while (start < full.size()) {
        size_t end = full.find(L'\\', start);
        if (end == std::wstring::npos) end = full.size();
        parts.push_back(full.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

// Uses stat, so a link to a folder has the identity of its target. The change fields hold the
// modification time, which moves when entries are added, removed or renamed.
bool hostFolderStamp(const std::string& folder, HostFolderStamp& stamp) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return false;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.changeSeconds = st.st_mtim.tv_sec;
    stamp.changeNanoseconds = st.st_mtim.tv_nsec;
    return true;
}

void noteCreatedHostEntry(const std::string& hostPath, const HostFolderStamp& before) {
    const size_t cut = hostPath.find_last_of('/');
    if (cut == std::string::npos) return;
    const std::string folder = host::parentOf(hostPath);
    const std::string name = hostPath.substr(cut + 1);
    HostFolderStamp after;
    ListingCache& cache = listingCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    auto known = cache.folders.find(folder);
    // Nothing is cached for this folder, so there is nothing to update; the next miss reads the
    // new name from disk.
    if (known == cache.folders.end()) return;
    // Only a listing that was current just before this change learns the new name;
    // any other change of the folder makes the next lookup read it again.
    if (!(known->second.stamp == before) || !hostFolderStamp(folder, after)) {
        cache.folders.erase(known);
        return;
    }
    std::string& best = known->second.byUpperName[upperCase(fromUtf8(name))];
    // Same tie rule as readListing, so the updated listing equals what a fresh read would give.
    if (best.empty() || name < best) best = name;
    known->second.stamp = after;
}

size_t hostListingReads() {
    ListingCache& cache = listingCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    return cache.reads;
}

DriveTable& DriveTable::instance() {
    static DriveTable table;
    return table;
}

void DriveTable::set(const DriveInfo& drive) {
    std::unique_lock<std::mutex> lock;
    // Loading first matters: a drive added to an unloaded table would be wiped by the clear in
    // loadLocked on the next access.
    TableState& table = loadedState(lock);
    DriveInfo added = completed(drive);
    table.drives[added.letter] = added;
}

void DriveTable::remove(wchar_t letter) {
    std::unique_lock<std::mutex> lock;
    loadedState(lock).drives.erase(static_cast<wchar_t>(std::towupper(letter)));
}

void DriveTable::reset() {
    // Takes the state without loading it. The environment is read at the next access, so a
    // variable changed between reset and that access still counts.
    TableState& table = state();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.drives.clear();
    table.loaded = false;
}

std::optional<DriveInfo> DriveTable::find(wchar_t letter) const {
    std::unique_lock<std::mutex> lock;
    TableState& table = loadedState(lock);
    auto found = table.drives.find(static_cast<wchar_t>(std::towupper(letter)));
    if (found == table.drives.end()) return std::nullopt;
    return found->second;
}

std::vector<DriveInfo> DriveTable::drives() const {
    std::unique_lock<std::mutex> lock;
    TableState& table = loadedState(lock);
    std::vector<DriveInfo> all;
    for (const auto& entry : table.drives) all.push_back(entry.second);
    return all;
}

// Picks a base folder and a rest, then applies the rest component by component to the base. With
// the current folder C:\work, "sub/../a.txt" becomes C:\work\a.txt and "\a.txt" becomes C:\a.txt.
// The output is written only on success.
DWORD fullWindowsPath(const std::wstring& path, std::wstring& full) {
    std::wstring text = path;
    std::replace(text.begin(), text.end(), L'/', L'\\');
    bool longForm = text.rfind(L"\\\\?\\", 0) == 0;
    if (longForm) text.erase(0, 4);
    // Checked after the long-form prefix is gone; otherwise every "\\?\" path would be refused
    // here as a network path.
    if (text.empty() || text.rfind(L"\\\\", 0) == 0) return ERROR_PATH_NOT_FOUND;
    if (longForm && !(text.size() >= 2 && isDriveLetter(text[0]) && text[1] == L':'))
        return ERROR_PATH_NOT_FOUND;  // "\\?\UNC\..." and other device forms

    std::wstring base;
    std::wstring rest;
    if (text.size() >= 2 && isDriveLetter(text[0]) && text[1] == L':') {
        wchar_t letter = static_cast<wchar_t>(std::towupper(text[0]));
        rest = text.substr(2);
        if (rest.empty() || rest[0] != L'\\') {
            // "C:name" is relative to the current folder when it lies on that drive.
            std::wstring current = currentDirectory();
            base = static_cast<wchar_t>(std::towupper(current[0])) == letter ? current : std::wstring(1, letter) + L":\\";
        } else {
            base = std::wstring(1, letter) + L":\\";
        }
    } else if (text[0] == L'\\') {
        // The current directory always begins with "X:\", so three characters give its drive root.
        base = currentDirectory().substr(0, 3);
        rest = text;
    } else {
        base = currentDirectory();
        rest = text;
    }

    wchar_t letter = 0;
    std::vector<std::wstring> parts;
    splitFull(base, letter, parts);
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find(L'\\', start);
        if (end == std::wstring::npos) end = rest.size();
        std::wstring part = rest.substr(start, end - start);
        start = end + 1;
        // Empty parts come from leading, doubled or trailing separators, so "a\\b\" is read as
        // "a\b".
        if (part.empty() || part == L".") continue;
        if (part == L"..") {
            // The base's own components may be removed too: from C:\work, "..\x" gives C:\x, while
            // "..\..\x" fails.
            if (parts.empty()) return ERROR_INVALID_NAME;  // never above the drive root
            parts.pop_back();
            continue;
        }
        if (std::any_of(part.begin(), part.end(), forbiddenInName)) return ERROR_INVALID_NAME;
        parts.push_back(part);
    }
    full = std::wstring(1, letter) + L":\\";
    for (size_t i = 0; i < parts.size(); ++i) full += (i ? L"\\" : L"") + parts[i];
    return ERROR_SUCCESS;
}

DWORD toHostPath(const std::wstring& windowsPath, std::string& hostPath) {
    std::wstring full;
    DWORD result = fullWindowsPath(windowsPath, full);
    if (result != ERROR_SUCCESS) return result;
    wchar_t letter = 0;
    std::vector<std::wstring> parts;
    splitFull(full, letter, parts);
    std::optional<DriveInfo> drive = DriveTable::instance().find(letter);
    if (!drive) return ERROR_PATH_NOT_FOUND;
    std::string path = drive->hostRoot;
    // Each name is matched inside the folder already corrected so far. With root /home/me and a
    // folder "docs" on disk, C:\Docs\New.txt becomes /home/me/docs/New.txt if no such file exists
    // yet.
    for (const std::wstring& part : parts) path = host::joinPath(path, matchOnDisk(path, toUtf8(part)));
    hostPath = path;
    return ERROR_SUCCESS;
}

// Works on the text alone and never touches the disk, so the path need not exist.
bool toWindowsPath(const std::string& hostPath, std::wstring& windowsPath) {
    if (hostPath.empty() || hostPath[0] != '/') return false;
    const DriveInfo* best = nullptr;
    // best points into this copy, so the vector has to live until the end of the function.
    std::vector<DriveInfo> all = DriveTable::instance().drives();
    for (const DriveInfo& drive : all) {
        const std::string& root = drive.hostRoot;
        // The character after the root must be a slash or the end; otherwise "/mnt/data" would
        // count as inside "/mnt/d".
        bool inside = root == "/" || (hostPath.rfind(root, 0) == 0 &&
                                      (hostPath.size() == root.size() || hostPath[root.size()] == '/'));
        // The deepest root wins: with C on /home/me and D on /home/me/usb, "/home/me/usb/x"
        // becomes D:\x. For equal roots the first letter stays.
        if (inside && (!best || root.size() > best->hostRoot.size())) best = &drive;
    }
    if (!best) return false;
    // A root of "/" is not cut off because its slash is also the path's leading separator: "/etc"
    // becomes "\etc".
    std::string rest = hostPath.substr(best->hostRoot == "/" ? 0 : best->hostRoot.size());
    std::wstring path = std::wstring(1, best->letter) + L":";
    std::wstring tail = fromUtf8(rest);
    std::replace(tail.begin(), tail.end(), L'/', L'\\');
    while (tail.size() > 1 && tail.back() == L'\\') tail.pop_back();
    windowsPath = path + (tail.empty() ? L"\\" : tail);
    return true;
}

}  // namespace win32
