#pragma once
// One instance per user context, made on first use; released all at once, outside the lock,
// so that a destructor may join its thread.
#include <map>
#include <memory>
#include <mutex>
#include <utility>

class UserContext;

template <typename T>
class ContextInstances {
public:
    template <typename Make>
    T* get(UserContext* ctx, Make make) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::unique_ptr<T>& slot = all_[ctx];
        if (!slot) {
            slot = make(ctx);
        }
        return slot.get();
    }

    void releaseAll() {
        std::map<UserContext*, std::unique_ptr<T>> released;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            released.swap(all_);
        }
    }

private:
    std::mutex mutex_;
    std::map<UserContext*, std::unique_ptr<T>> all_;
};
