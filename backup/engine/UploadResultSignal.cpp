#include "backup/engine/UploadResultSignal.h"

#include <boost/chrono.hpp>
#include <utility>

// One waiting thread's need, from the start of its wait to its end (also by interruption).
// Writers are woken once it is counted, so a writer that looked before sees the wake.
class UploadResultSignal::Want {
public:
    Want(UploadResultSignal& signal, size_t needed) : signal_(signal) {
        std::lock_guard<std::mutex> lock(signal_.wantLock_);
        entry_ = signal_.wants_.insert(needed);
        signal_.fewestWanted_ = *signal_.wants_.begin();
        for (const auto& writer : signal_.writers_) writer.second();
    }
    ~Want() {
        std::lock_guard<std::mutex> lock(signal_.wantLock_);
        signal_.wants_.erase(entry_);
        signal_.fewestWanted_ = signal_.wants_.empty() ? 0 : *signal_.wants_.begin();
    }
    Want(const Want&) = delete;
    Want& operator=(const Want&) = delete;

private:
    UploadResultSignal& signal_;
    std::multiset<size_t>::iterator entry_;
};

UploadResultSignal& UploadResultSignal::instance() {
    // Never freed: writer threads may still store results while the process ends.
    static UploadResultSignal* signal = new UploadResultSignal();
    return *signal;
}

void UploadResultSignal::notifyStored() {
    {
        boost::lock_guard<boost::mutex> lock(mutex_);
        ++passes_;
    }
    stored_.notify_all();
}

uint64_t UploadResultSignal::storedPasses() {
    boost::lock_guard<boost::mutex> lock(mutex_);
    return passes_;
}

void UploadResultSignal::waitPast(uint64_t seen, unsigned limitMs, size_t needed) {
    Want want(*this, needed > 0 ? needed : 1);
    boost::unique_lock<boost::mutex> lock(mutex_);
    stored_.wait_for(lock, boost::chrono::milliseconds(limitMs), [&] { return passes_ > seen; });
}

size_t UploadResultSignal::resultsWanted() const { return fewestWanted_.load(); }

int UploadResultSignal::addWriter(std::function<void()> wake) {
    std::lock_guard<std::mutex> lock(wantLock_);
    const int id = nextWriter_++;
    writers_.emplace(id, std::move(wake));
    return id;
}

void UploadResultSignal::removeWriter(int id) {
    std::lock_guard<std::mutex> lock(wantLock_);
    writers_.erase(id);
}
