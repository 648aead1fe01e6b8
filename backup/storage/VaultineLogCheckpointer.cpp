/*
 * Runs a worker thread that copies the write-ahead log back once enough pages have gathered.
 * Committing threads report through logGrew, which only sets flags under lock_; run picks them up,
 * lets waitForQuiet choose the moment and copies with the lock released.
 */
#include "backup/storage/VaultineLogCheckpointer.h"

#include "backup/storage/CppSQLite3Exception.h"
#include "foundation/LogAssist.h"

namespace {
const char* const kModule = "VaultineLocalDb";
}

VaultineLogCheckpointer::VaultineLogCheckpointer(const std::string& file) {
    db_.open(file.c_str());
    // The copy syncs the file before the log may start over.
    db_.execDML("PRAGMA synchronous=FULL;");
    thread_ = std::thread([this] { run(); });
}

VaultineLogCheckpointer::~VaultineLogCheckpointer() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

constexpr std::chrono::milliseconds VaultineLogCheckpointer::kQuiet;

void VaultineLogCheckpointer::logGrew(int pages) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        pages_ = pages;
        committed_ = true;
        // A small commit sends no wake-up but still counts: waitForQuiet finds committed_ set when
        // its 200 ms end and waits another round.
        if (pages < kPagesPerCopy) return;
        due_ = true;
    }
    wake_.notify_one();
}

void VaultineLogCheckpointer::waitForQuiet(std::unique_lock<std::mutex>& guard) {
    do {
        committed_ = false;
        wake_.wait_for(guard, kQuiet, [this] { return committed_ || stop_; });
    } while (committed_ && !stop_ && pages_ < kPagesForcingCopy);
}

void VaultineLogCheckpointer::run() {
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
        wake_.wait(guard, [this] { return due_ || stop_; });
        if (stop_) return;
        waitForQuiet(guard);
        if (stop_) return;
        // Cleared before the copy, so that growth reported while it runs sets due_ again and
        // brings another round.
        due_ = false;
        // Committing threads can report through logGrew while the copy runs.
        guard.unlock();
        try {
            db_.checkpointPassive();
        } catch (const CppSQLite3Exception& e) {
            // The log only grows until the next copy or the last close.
            CLogAssist::WriteLog("VaultineLogCheckpointer::run", __LINE__, kModule, LOG_ERROR,
                                 e.errorCode(), "checkpoint failed: %s", e.errorMessage());
        }
        guard.lock();
    }
}
