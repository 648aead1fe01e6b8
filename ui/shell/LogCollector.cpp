#include "ui/shell/LogCollector.h"

#include <cwctype>
#include <mutex>

#include "foundation/LogAssist.h"
#include "foundation/PathUtil.h"
#include "foundation/StrUtil.h"
#include "foundation/ZipUtil.h"
#include "platform/win32/Files.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Time.h"
#include "platform/win32/Unicode.h"

namespace Orvane {
namespace {

constexpr const wchar_t* kCollectionName = L"Orvane_Desk_Log";

#define COLLECT_LOG(code, ...)                                                                \
    CLogAssist::WriteLog("Orvane::NotifyIconMgr::CollectLogsWrapprt", __LINE__, "NotifyIcon", \
                         LOG_ERROR, code, __VA_ARGS__)

std::mutex& collectionMutex() {
    static std::mutex mutex;
    return mutex;
}

bool isLink(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// A plain file (no folder, no link) copied into the folder; a Win32 code.
int copyPlainFile(const std::wstring& source, const std::wstring& folder) {
    const DWORD attributes = GetFileAttributesW(source.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return ERROR_FILE_NOT_FOUND;
    if (isLink(attributes) || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return ERROR_ACCESS_DENIED;
    return copyFile(source, folder + L"\\" + getFileName(source));
}

std::wstring timeStamp() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return formatWString(L"%d%02d%02d%02d%02d%02d", now.wYear, now.wMonth, now.wDay, now.wHour,
                         now.wMinute, now.wSecond);
}

}  // namespace

LogCollector::LogCollector(const std::wstring& dataFolder, const std::wstring& installFolder)
    : dataFolder_(dataFolder),
      installFolder_(installFolder),
      staging_(dataFolder + L"\\" + kCollectionName),
      logs_(staging_ + L"\\logs") {}

bool LogCollector::isLogFileName(const std::wstring& name) {
    std::wstring lower = name;
    for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
    const size_t dot = lower.rfind(L".log");
    if (dot == std::wstring::npos || dot == 0) return false;
    const std::wstring rest = lower.substr(dot + 4);
    if (rest.empty()) return true;
    if (rest[0] != L'.' || rest.size() == 1) return false;
    for (size_t i = 1; i < rest.size(); ++i) {
        if (!std::iswdigit(rest[i])) return false;
    }
    return true;
}

int LogCollector::collect(std::wstring& zipPath) {
    std::lock_guard<std::mutex> serialised(collectionMutex());
    // Earlier zips stay; a staging folder that is a link is removed as a link.
    if (isLink(GetFileAttributesW(staging_.c_str()))) deletePath(staging_);
    if (pathExists(logs_)) deletePath(logs_);
    createDirectories(logs_);
    if (!isDirectory(logs_) || isLink(GetFileAttributesW(staging_.c_str()))) {
        COLLECT_LOG(-1, "failed to create the temp path.");
        return -1;
    }
    copyInstallLog(L"install.log", "failed to copy install log.");
    copyInstallLog(L"kqb.log", "failed to copy kqb log.");
    if (int listed = copyDataFolderLogs()) {
        deletePath(logs_);
        return listed;
    }
    const std::wstring zip = freeZipPath();
    if (!ZipCompressPath(wideToAnsi(logs_), wideToAnsi(zip), false)) {
        COLLECT_LOG(-1, "failed to compress the log files.");
        deletePath(logs_);
        deletePath(zip);
        return -1;
    }
    deletePath(logs_);
    zipPath = zip;
    return 0;
}

void LogCollector::copyInstallLog(const wchar_t* name, const char* failure) {
    if (int result = copyPlainFile(installFolder_ + L"\\" + name, logs_))
        COLLECT_LOG(result, "%s", failure);
}

int LogCollector::copyDataFolderLogs() {
    WIN32_FIND_DATAW entry{};
    HANDLE find = FindFirstFileW((dataFolder_ + L"\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) {
        const int error = static_cast<int>(GetLastError());
        COLLECT_LOG(error, "enum log directory failed.");
        return error;
    }
    do {
        const std::wstring name = entry.cFileName;
        const bool plainFile = (entry.dwFileAttributes &
                                (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
        if (!plainFile || !isLogFileName(name)) continue;
        if (int result = copyPlainFile(dataFolder_ + L"\\" + name, logs_)) {
            COLLECT_LOG(result, "copy log file of %s failed.", win32::toUtf8(name).c_str());
        }
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return 0;
}

std::wstring LogCollector::freeZipPath() const {
    const std::wstring stem = staging_ + L"\\" + kCollectionName + timeStamp();
    std::wstring path = stem + L".zip";
    for (int n = 2; pathExists(path); ++n) path = stem + L"_" + std::to_wstring(n) + L".zip";
    return path;
}

}  // namespace Orvane
