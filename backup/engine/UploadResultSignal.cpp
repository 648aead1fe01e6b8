#include "backup/engine/UploadResultSignal.h"

#include <boost/chrono.hpp>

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

void UploadResultSignal::waitPast(uint64_t seen, unsigned limitMs) {
    boost::unique_lock<boost::mutex> lock(mutex_);
    stored_.wait_for(lock, boost::chrono::milliseconds(limitMs), [&] { return passes_ > seen; });
}
