#pragma once
// The calls a fake was asked for, in order, noted from any thread.
#include <mutex>
#include <utility>
#include <vector>

namespace engine_test {

template <class Call>
class CallLog {
public:
    // Returns 0, the fake's answer.
    int note(Call call) {
        std::lock_guard<std::mutex> guard(lock_);
        calls_.push_back(std::move(call));
        return 0;
    }
    std::vector<Call> calls() const {
        std::lock_guard<std::mutex> guard(lock_);
        return calls_;
    }

private:
    mutable std::mutex lock_;
    std::vector<Call> calls_;
};

}  // namespace engine_test
