#pragma once
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

#include "platform/stashwell/ThumbMgr.h"

struct ThumbKey {
    int64_t userId = -1;
    int64_t nodeId = -1;
    int size = 0;

    std::string text() const;
    bool operator<(const ThumbKey& other) const;
    // Strict "<digits>_<digits>_<0|1>"; false for anything else.
    static bool parse(const std::string& text, ThumbKey& key);
};

class ThumbMgrImpl final : public ThumbMgr {
public:
    ~ThumbMgrImpl() override;

    std::wstring getThumbPath(int64_t userId, int64_t nodeId, int size) override;
    std::string requestThumb(const std::string& key) override;
    void waitIdle() override;

private:
    void enqueue(const ThumbKey& key);
    void run();
    // Makes the thumbnail file; true when it exists afterwards.
    bool make(const ThumbKey& key);
    void announce(const ThumbKey& key);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<ThumbKey> queue_;
    std::set<ThumbKey> asked_;  // queued, being made or given up: asked for once only
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};
