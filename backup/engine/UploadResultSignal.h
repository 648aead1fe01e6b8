#pragma once
// Between the feeders that queue uploads and the writers that store their results: tells
// threads waiting for upload slots that a writer has stored a pass, so a feeder held back
// by too many uploads in flight goes on at once instead of at its next poll; and tells the
// writers how many results a held feeder needs, so those are stored without waiting for a
// batch. Process-wide, like the transfer manager's receiver.
#include <atomic>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>

class UploadResultSignal {
public:
    static UploadResultSignal& instance();

    // Called after results were stored: wakes every waiter.
    void notifyStored();
    // The number of stored passes so far.
    uint64_t storedPasses();
    // Returns once more than `seen` passes are stored, or after limitMs; an interruption
    // point of the calling thread. While it waits, writers start a pass as soon as `needed`
    // results are queued (resultsWanted); every writer's wake runs at its start.
    void waitPast(uint64_t seen, unsigned limitMs, size_t needed = 1);
    // The fewest queued results that some waiting thread needs stored; 0 while none waits.
    size_t resultsWanted() const;

    // wake runs, on the waiting thread, whenever a thread starts to wait, until
    // removeWriter(id). It must not call back into this object.
    int addWriter(std::function<void()> wake);
    void removeWriter(int id);

private:
    class Want;

    boost::mutex mutex_;
    boost::condition_variable stored_;
    uint64_t passes_ = 0;
    std::mutex wantLock_;  // guards wants_ and writers_
    std::multiset<size_t> wants_;
    std::atomic<size_t> fewestWanted_{0};
    std::map<int, std::function<void()>> writers_;
    int nextWriter_ = 0;
};
