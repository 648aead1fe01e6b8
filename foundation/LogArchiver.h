#pragma once
// Archiving of rolled log backups into numbered zip files.
//
// Names (Windows paths in the ANSI code page), for a log file "<folder>\<name>":
//   backup i:  "<folder>\<name>.<i>", i padded with zeros to the index width (log4cpp's
//              own backup naming);
//   archive k: "<folder>\Log\<name>.<kk>.zip", k from 1 (newest) to kLogArchiveCount.
// A pass packs each backup into a temporary archive first; only after that succeeded is
// the oldest archive dropped, the others shifted one place up, the new one made archive 1
// and the backup deleted. A failed pack therefore loses neither an archive nor the backup.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

constexpr unsigned kLogArchiveCount = 10;

std::string logBackupName(const std::string& logFileName, unsigned index, unsigned short width);
std::string logArchiveFolder(const std::string& logFileName);
std::string logArchiveName(const std::string& logFileName, unsigned number);

// One archive pass over the backups maxBackupIndex-1 down to 1 (none when the maximum is
// 0 or 1). Failures of single files are skipped; a pass whose archive folder cannot be
// made ends without touching anything. Not safe to run twice at once on one log file:
// LogArchiver serialises the passes.
void zipLogBackups(uint32_t maxBackupIndex, uint16_t indexWidth, std::string logFileName);

// Runs the passes of one log file one after the other on a worker thread of its own.
// Thread-safe.
class LogArchiver {
public:
    LogArchiver(std::string logFileName, uint32_t maxBackupIndex, uint16_t indexWidth);
    // Finishes the passes already asked for, then stops the worker.
    ~LogArchiver();
    LogArchiver(const LogArchiver&) = delete;
    LogArchiver& operator=(const LogArchiver&) = delete;

    // Keeps passes off the backups while the caller renames them. The lock is not owned
    // while a pass is queued or running: the caller then leaves the backups alone for now,
    // so that roll-overs never outrun the passes and push unpacked backups past the last
    // index.
    std::unique_lock<std::mutex> tryHoldBackups();
    // Queues one pass (starting the worker on first use).
    void requestPass();
    // Returns once every pass asked for so far has ended.
    void waitIdle();

private:
    void run();

    const std::string logFileName_;
    const uint32_t maxBackupIndex_;
    const uint16_t indexWidth_;

    std::mutex backupsMutex_;  // held by a pass, and by a roll-over while it renames
    std::mutex queueMutex_;    // guards the fields below
    std::condition_variable changed_;
    unsigned pendingPasses_ = 0;
    bool passRunning_ = false;
    bool stopping_ = false;
    std::thread worker_;
};
