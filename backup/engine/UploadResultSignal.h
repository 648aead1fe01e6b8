#pragma once
// Between the feeders that queue uploads and the writer that stores their results: tells
// threads waiting for upload slots that the writer has stored a pass, so a feeder held back
// by too many uploads in flight goes on at once instead of at its next poll. Process-wide,
// like the transfer manager's receiver.
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>
#include <cstdint>

class UploadResultSignal {
public:
    static UploadResultSignal& instance();

    // Called after results were stored: wakes every waiter.
    void notifyStored();
    // The number of stored passes so far.
    uint64_t storedPasses();
    // Returns once more than `seen` passes are stored, or after limitMs; an interruption
    // point of the calling thread.
    void waitPast(uint64_t seen, unsigned limitMs);

private:
    boost::mutex mutex_;
    boost::condition_variable stored_;
    uint64_t passes_ = 0;
};
