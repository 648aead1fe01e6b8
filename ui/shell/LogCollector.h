#pragma once
// The log collection of the tray menu: the program's log files gathered into one zip that
// the user can send to support. The zip holds "logs\" with install.log and kqb.log of the
// install folder and the log files of the data folder ("*.log" and their roll-overs
// "*.log.N"), never anything else there (the user's settings hold credentials). Links
// are never followed: a link in place of a log or of the staging folder is left out or
// removed. Collections run one at a time; each gets a zip name of its own.
// Layout: <data>\Orvane_Desk_Log\Orvane_Desk_Log<yyyymmddhhmmss>[_N].zip.
// Thread-safe.
#include <string>

namespace Orvane {

class LogCollector {
public:
    LogCollector(const std::wstring& dataFolder, const std::wstring& installFolder);

    // 0 with the zip's path, -1 when the staging folder cannot be made or the zip cannot
    // be written, or the error of listing the data folder.
    int collect(std::wstring& zipPath);

    // A log file's name: "*.log" or "*.log.<digits>", ignoring case.
    static bool isLogFileName(const std::wstring& name);

private:
    void copyInstallLog(const wchar_t* name, const char* failure);
    int copyDataFolderLogs();
    std::wstring freeZipPath() const;

    std::wstring dataFolder_;
    std::wstring installFolder_;
    std::wstring staging_;
    std::wstring logs_;
};

}  // namespace Orvane
