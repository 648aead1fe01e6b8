/*
 * Packs rolled log backups into a rotating set of zip archives on a background thread. requestPass
 * counts the passes wanted and starts the worker on first use; run takes them one by one and calls
 * zipLogBackups, which packs each backup it finds. The queue mutex guards the counter and flags
 * and is held briefly, while the backups mutex is held for a whole pass. One condition variable
 * serves the worker and waitIdle.
 */
#include "foundation/LogArchiver.h"

#include <cstdio>
#include <system_error>
#include <utility>

#include "foundation/StrUtil.h"
#include "foundation/ZipUtil.h"
#include "platform/win32/Files.h"
#include "platform/win32/LastError.h"

namespace {

// "C:\log\a.log" gives 7. The result is 0 only without a separator, which logArchiveFolder relies
// on.
size_t nameStart(const std::string& path) {
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? 0 : separator + 1;
}

bool pathExists(const std::string& path) {
    return GetFileAttributesW(ansiToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void deleteFile(const std::string& path) { DeleteFileW(ansiToWide(path).c_str()); }

bool renameFile(const std::string& from, const std::string& to) {
    return MoveFileW(ansiToWide(from).c_str(), ansiToWide(to).c_str()) != FALSE;
}

bool ensureFolder(const std::string& folder) {
    const std::wstring wide = ansiToWide(folder);
    if (CreateDirectoryW(wide.c_str(), nullptr)) return true;
    // Creation also fails when the name exists already; that is fine for a folder but not for a
    // plain file.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Makes room for a new archive 1: the oldest goes, the others move one place up.
void shiftArchives(const std::string& logFileName) {
    deleteFile(logArchiveName(logFileName, kLogArchiveCount));
    // Runs from the highest number down because MoveFileW does not replace an existing file: 9
    // moves to 10, then 8 to the freed 9. A gap in the numbers only makes that one rename fail.
    for (unsigned k = kLogArchiveCount - 1; k >= 1; --k)
        renameFile(logArchiveName(logFileName, k), logArchiveName(logFileName, k + 1));
}

void packBackup(const std::string& logFileName, const std::string& backup) {
    const std::string packing = logArchiveFolder(logFileName) + "\\" +
                                logFileName.substr(nameStart(logFileName)) + ".packing";
    // Clears what an interrupted pass may have left under this name.
    deleteFile(packing);
    if (!ZipCompressPath(backup, packing, false)) {
        deleteFile(packing);  // the backup stays for a later pass
        return;
    }
    shiftArchives(logFileName);
    // Should archive 1 still be taken, the packed copy stays beside the backup and the
    // next pass packs the backup again.
    if (renameFile(packing, logArchiveName(logFileName, 1))) deleteFile(backup);
}

}  // namespace

std::string logBackupName(const std::string& logFileName, unsigned index, unsigned short width) {
    char number[16];
    // The width is a minimum: index 7 with width 3 gives "007", index 12 with width 1 gives "12".
    std::snprintf(number, sizeof number, "%0*u", static_cast<int>(width), index);
    return logFileName + "." + number;
}

std::string logArchiveFolder(const std::string& logFileName) {
    const size_t start = nameStart(logFileName);
    return start == 0 ? std::string("Log") : logFileName.substr(0, start) + "Log";
}

std::string logArchiveName(const std::string& logFileName, unsigned number) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%02u.zip", number);
    return logArchiveFolder(logFileName) + "\\" + logFileName.substr(nameStart(logFileName)) +
           suffix;
}

void zipLogBackups(uint32_t maxBackupIndex, uint16_t indexWidth, std::string logFileName) {
    if (maxBackupIndex <= 1) return;
    // From the oldest backup down, so that backup 1 ends as archive 1.
    for (uint32_t n = maxBackupIndex; n >= 2; --n) {
        if (!ensureFolder(logArchiveFolder(logFileName))) return;
        // With a maximum of 4 the backups 3, 2 and 1 are packed; backup 3 first becomes archive 1
        // and the next two push it to 3.
        const std::string backup = logBackupName(logFileName, n - 1, indexWidth);
        if (pathExists(backup)) packBackup(logFileName, backup);
    }
}

LogArchiver::LogArchiver(std::string logFileName, uint32_t maxBackupIndex, uint16_t indexWidth)
    : logFileName_(std::move(logFileName)), maxBackupIndex_(maxBackupIndex), indexWidth_(indexWidth) {}

LogArchiver::~LogArchiver() {
    {
        // Setting the flag under the mutex keeps the worker from missing the wake-up between
        // testing its condition and going to sleep.
        std::lock_guard<std::mutex> lock(queueMutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

std::unique_lock<std::mutex> LogArchiver::tryHoldBackups() {
    // Only tries the lock, so the caller does not wait while a pass is packing.
    std::unique_lock<std::mutex> backups(backupsMutex_, std::try_to_lock);
    if (backups.owns_lock()) {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // The mutex can be free although a pass is queued, or marked running but not yet holding
        // it. Taking the queue mutex second can't deadlock, as run releases it before locking the
        // backups.
        if (pendingPasses_ > 0 || passRunning_) backups.unlock();
    }
    return backups;
}

void LogArchiver::requestPass() {
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        ++pendingPasses_;
        // Tested under the mutex, so two callers can't both start a worker.
        if (!worker_.joinable()) {
            try {
                worker_ = std::thread(&LogArchiver::run, this);
            } catch (const std::system_error&) {
                // Without this waitIdle would wait for a pass that no thread will run.
                --pendingPasses_;  // no thread now: the backups wait for a later pass
                return;
            }
        }
    }
    changed_.notify_all();
}

void LogArchiver::waitIdle() {
    std::unique_lock<std::mutex> lock(queueMutex_);
    changed_.wait(lock, [this] { return pendingPasses_ == 0 && !passRunning_; });
}

void LogArchiver::run() {
    std::unique_lock<std::mutex> lock(queueMutex_);
    for (;;) {
        changed_.wait(lock, [this] { return pendingPasses_ > 0 || stopping_; });
        if (pendingPasses_ == 0) return;  // stopping, nothing left to do
        --pendingPasses_;
        // Set in the same locked stretch as the decrement, so waitIdle can't see an idle moment
        // between the two.
        passRunning_ = true;
        // Released while packing, so that new passes can be requested meanwhile.
        lock.unlock();
        {
            std::lock_guard<std::mutex> backups(backupsMutex_);
            try {
                zipLogBackups(maxBackupIndex_, indexWidth_, logFileName_);
            } catch (...) {
                // A pass that cannot get memory leaves the backups for the next one.
            }
        }
        lock.lock();
        passRunning_ = false;
        changed_.notify_all();
    }
}
