#pragma once
// Builds a log list of entries, each followed by ",", wrapped into lines of at most 200
// characters (a longer entry stands on a line of its own).
#include <cstdint>
#include <sstream>
#include <string>

class PrintObj {
public:
    void append(const std::string& entry);
    std::string str() const;

private:
    static constexpr int32_t kMaxLine = 200;

    std::ostringstream text_;
    std::ostringstream entry_;
    int32_t lineLength_ = 0;
};
