#pragma once
// Copies a database's write-ahead log back into its file on a thread and connection of its
// own, so that a commit returns once its pages are synced in the log instead of also
// waiting for the copy and the file's sync. Nothing durable depends on it: a commit is
// whole in the log, and the next open or the last close copies what is left.
// A copy waits for a quiet moment: its writes and the file's sync would slow the syncs of
// the commits still coming (a scan's next batch, a journal answer's next part).
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "backup/storage/CppSQLite3DB.h"

class VaultineLogCheckpointer {
public:
    // The log is copied from this many pages on, as SQLite's own checkpoint does, once no
    // commit came for kQuiet, or at once from kPagesForcingCopy on.
    static const int kPagesPerCopy = 1000;
    static const int kPagesForcingCopy = 16384;
    static constexpr std::chrono::milliseconds kQuiet{200};

    // Throws CppSQLite3Exception when its connection to file (UTF-8) does not open.
    explicit VaultineLogCheckpointer(const std::string& file);
    // Lets a running copy end, then closes its connection.
    ~VaultineLogCheckpointer();
    VaultineLogCheckpointer(const VaultineLogCheckpointer&) = delete;
    VaultineLogCheckpointer& operator=(const VaultineLogCheckpointer&) = delete;

    // After a commit on another connection: the log holds pages.
    void logGrew(int pages);

private:
    void run();
    // With lock_ held: waits until no commit came for kQuiet, the log is large or a stop
    // is asked.
    void waitForQuiet(std::unique_lock<std::mutex>& guard);

    CppSQLite3DB db_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool due_ = false;
    bool committed_ = false;  // a commit since the copy became due
    int pages_ = 0;
    bool stop_ = false;
    std::thread thread_;
};
