// Folder listings: FindFirstFileW / FindNextFileW / FindClose over a snapshot of the folder.
#include <dirent.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <mutex>
#include <vector>

#include "platform/win32/DriveTable.h"
#include "platform/win32/Files.h"
#include "platform/win32/HostFiles.h"
#include "platform/win32/LastError.h"
#include "platform/win32/VolumeHandles.h"
#include "platform/win32/Unicode.h"

using namespace win32;

namespace {

// A snapshot of one listing: FindFirstFileW fills it with the entries that follow the first, and
// FindNextFileW hands them out one by one. Files created or deleted after the snapshot was taken
// do not change what the handle returns.
class FindObject : public HandleObject {
public:
    explicit FindObject(std::vector<WIN32_FIND_DATAW> entries) : entries_(std::move(entries)) {}

    // The next entry into out; false after the last.
    bool next(WIN32_FIND_DATAW& out) {
        // Two threads may step the same handle. The lock covers both the test and the increment,
        // so no entry is handed out twice and position_ never passes the end.
        std::lock_guard<std::mutex> lock(mutex_);
        if (position_ >= entries_.size()) return false;
        out = entries_[position_++];
        return true;
    }

private:
    std::mutex mutex_;
    std::vector<WIN32_FIND_DATAW> entries_;
    size_t position_ = 0;
};

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Splits "C:\dir\*.txt" into the folder ("C:\dir\", "C:" or "") and the pattern.
void splitPattern(const std::wstring& path, std::wstring& folder, std::wstring& pattern) {
    size_t last = path.find_last_of(L"\\/");
    // The cut keeps the separator with the folder, so "C:\dir\*.txt" gives "C:\dir\" and "*.txt".
    // Without a separator a drive prefix is cut after the colon: "C:*.txt" gives "C:" and "*.txt".
    // A bare "*.txt" leaves the folder empty.
    size_t cut = last != std::wstring::npos ? last + 1
                 : (path.size() >= 2 && path[1] == L':') ? 2 : 0;
    folder = path.substr(0, cut);
    pattern = path.substr(cut);
}

// "*" and "?" pass here because they are wildcards in a pattern, while addressable refuses them in
// a real name. The control character test comes first, which also keeps a null character away from
// wcschr, where it would match the terminator.
bool validPattern(const std::wstring& pattern) {
    return std::none_of(pattern.begin(), pattern.end(), [](wchar_t c) {
        return c < 32 || std::wcschr(L"<>:\"|", c) != nullptr || isSeparator(c);
    });
}

// "*" any run, "?" one character, the rest literally, ignoring case.
bool matches(const std::wstring& pattern, const std::wstring& name) {
    // Taken literally this pattern would demand a dot; the shortcut lets it match "README" as
    // well.
    if (pattern == L"*.*") return true;
    // Greedy matching with one point of return: starP is the last "*" seen and starN the place in
    // name where the text after it is being tried. For "a*c" against "abcc" the star first takes
    // nothing, then "b", then "bc", after which "c" meets the last character and both strings end
    // together.
    size_t p = 0, n = 0, starP = std::wstring::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == L'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == L'?' || std::towupper(pattern[p]) == std::towupper(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::wstring::npos) {
            // On a mismatch the last star swallows one more character and matching restarts just
            // behind it. Going back to earlier stars is not needed, since a later star can absorb
            // whatever they could.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    // Stars left over match the empty run; any other leftover character means name was too short.
    return p == pattern.size();
}

// Whether a Windows path can name this host entry.
bool addressable(const std::string& hostName, const std::wstring& name) {
    // The length limit leaves room in cFileName for the terminating null.
    if (!isValidUtf8(hostName) || name.empty() || name.size() >= MAX_PATH) return false;
    return std::none_of(name.begin(), name.end(), [](wchar_t c) {
        return c < 32 || std::wcschr(L"<>:\"/\\|?*", c) != nullptr;
    });
}

// Fills data from the host's entry; on false data is untouched and the caller drops the entry.
bool describe(const std::string& hostPath, const std::wstring& name, WIN32_FIND_DATAW& data) {
    host::FileStat st;
    if (!host::statPath(hostPath, st)) return false;  // gone since the folder was read
    data = WIN32_FIND_DATAW{};
    data.dwFileAttributes = host::attributesOf(st);
    data.ftCreationTime = host::toFileTime(st.creationTime);
    data.ftLastAccessTime = host::toFileTime(st.accessTime);
    data.ftLastWriteTime = host::toFileTime(st.writeTime);
    // The 64-bit size is split in two halves: 5 GiB (0x140000000) gives high 1 and low 0x40000000.
    data.nFileSizeHigh = static_cast<DWORD>(st.size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(st.size & 0xFFFFFFFFu);
    data.dwReserved0 = st.isLink ? IO_REPARSE_TAG_SYMLINK : 0;
    // copy writes no terminator; the zeroed structure above supplies it.
    name.copy(data.cFileName, MAX_PATH - 1);
    return true;
}

// Used as a sort key only; the listed name keeps its own case.
std::wstring upper(const std::wstring& text) {
    std::wstring result = text;
    for (wchar_t& c : result) c = static_cast<wchar_t>(std::towupper(c));
    return result;
}

// Lists folder (a host folder) in name order, "." and ".." first unless it is a root.
bool listFolder(const std::string& folder, bool root, const std::wstring& pattern,
                std::vector<WIN32_FIND_DATAW>& entries) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    std::vector<std::pair<std::wstring, std::string>> names;
    while (const dirent* entry = ::readdir(dir)) {
        std::string hostName = entry->d_name;
        // The host's own dot entries are skipped and added after the sort, so they come first and
        // can be left out for a root.
        if (hostName == "." || hostName == "..") continue;
        std::wstring name = fromUtf8(hostName);
        if (addressable(hostName, name) && matches(pattern, name)) names.emplace_back(name, hostName);
    }
    ::closedir(dir);
    // Sorted by upper-case name, so "a.txt" comes before "B.txt". Names that differ in case alone,
    // which a host folder may hold side by side, fall back to the exact text, so the order does
    // not depend on readdir.
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
        std::wstring ua = upper(a.first), ub = upper(b.first);
        return ua != ub ? ua < ub : a.first < b.first;
    });
    if (!root) {
        // Each name is inserted at the front, so the reversed order here ends as "." and then
        // "..".
        for (const wchar_t* dots : {L"..", L"."})
            if (matches(pattern, dots)) names.insert(names.begin(), {dots, toUtf8(dots)});
    }
    // Attributes are read only for names that matched. An entry that vanished in the meantime is
    // left out and does not fail the listing.
    for (const auto& [name, hostName] : names) {
        WIN32_FIND_DATAW data;
        if (describe(host::joinPath(folder, hostName), name, data)) entries.push_back(data);
    }
    return true;
}

// A volume stand-in's listing narrowed to pattern, with "." and ".." as a host folder has.
void keepMatching(std::vector<WIN32_FIND_DATAW>& entries, bool root, const std::wstring& pattern) {
    // Built in a second vector so that the dot entries precede the volume's own, which keep their
    // order.
    std::vector<WIN32_FIND_DATAW> kept;
    if (!root) {
        for (const wchar_t* dots : {L".", L".."}) {
            if (!matches(pattern, dots)) continue;
            WIN32_FIND_DATAW data{};
            // The dot entries carry only a name and the folder attribute; their times and sizes
            // stay zero.
            data.dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
            std::wcscpy(data.cFileName, dots);
            kept.push_back(data);
        }
    }
    for (const WIN32_FIND_DATAW& entry : entries)
        if (matches(pattern, entry.cFileName)) kept.push_back(entry);
    entries.swap(kept);
}

HANDLE failFind(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

}  // namespace

// Does all the reading at once: the path is split, the folder resolved and listed, the first match
// returned in findData and the others stored behind the new handle. No handle is made on any
// failure.
HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData) {
    if (!fileName || !findData) return failFind(ERROR_INVALID_PARAMETER);
    std::wstring folder, pattern;
    splitPattern(fileName, folder, pattern);
    // A path ending in a separator, such as "C:\dir\", names no entry to look for.
    if (pattern.empty()) return failFind(ERROR_FILE_NOT_FOUND);
    if (!validPattern(pattern)) return failFind(ERROR_INVALID_NAME);
    std::wstring full;
    std::string hostFolder;
    DWORD result = fullWindowsPath(folder.empty() ? L"." : folder, full);
    std::vector<WIN32_FIND_DATAW> entries;
    if (result == ERROR_SUCCESS && routeListFolder(full, entries, result)) {
        if (result != ERROR_SUCCESS) return failFind(result);
        // A full path of three characters is a drive root such as "C:\", which lists no dot
        // entries.
        keepMatching(entries, full.size() == 3, pattern);
    } else {
        if (result == ERROR_SUCCESS) result = toHostPath(full, hostFolder);
        if (result != ERROR_SUCCESS) return failFind(result);
        host::FileStat st;
        // Checked before listing so that a missing folder and a file in the folder's place both
        // give 3.
        if (!host::statPath(hostFolder, st) || !st.isDirectory)
            return failFind(ERROR_PATH_NOT_FOUND);
        if (!listFolder(hostFolder, full.size() == 3, pattern, entries))
            return failFind(errorFromErrno(errno));
    }
    if (entries.empty()) return failFind(ERROR_FILE_NOT_FOUND);
    *findData = entries.front();
    // The first entry has already gone to the caller, so the next call must start with the second.
    entries.erase(entries.begin());
    HANDLE handle = addHandle(std::make_shared<FindObject>(std::move(entries)));
    SetLastError(ERROR_SUCCESS);
    return handle;
}

BOOL FindNextFileW(HANDLE findFile, LPWIN32_FIND_DATAW findData) {
    // The shared pointer keeps the listing alive until this call returns, even if another thread
    // closes the handle meanwhile. A handle of another type gives null and fails like an unknown
    // one.
    std::shared_ptr<FindObject> find = findHandleAs<FindObject>(findFile);
    if (!find) return failWith(ERROR_INVALID_HANDLE);
    if (!findData) return failWith(ERROR_INVALID_PARAMETER);
    return find->next(*findData) ? TRUE : failWith(ERROR_NO_MORE_FILES);
}

BOOL FindClose(HANDLE findFile) {
    // The type is tested first, so a file or event handle passed here by mistake stays open. If
    // two threads close the same listing, removeHandle succeeds for one of them only.
    if (!findHandleAs<FindObject>(findFile) || !removeHandle(findFile))
        return failWith(ERROR_INVALID_HANDLE);
    return TRUE;
}
