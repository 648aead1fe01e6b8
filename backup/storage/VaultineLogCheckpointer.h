#pragma once
// Copies a database's write-ahead log back into its file on a thread and connection of its
// own, so that a commit returns once its pages are synced in the log instead of also
// waiting for the copy and the file's sync. Nothing durable depends on it: a commit is
// whole in the log, and the next open or the last close copies what is left.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "backup/storage/CppSQLite3DB.h"

class VaultineLogCheckpointer {
public:
    // The log is copied from this many pages on, as SQLite's own checkpoint does.
    static const int kPagesPerCopy = 1000;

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

    CppSQLite3DB db_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool due_ = false;
    bool stop_ = false;
    std::thread thread_;
};
