#pragma once
// A client version parsed from dotted digits: major, minor, third, the fourth number's
// hundreds and last two digits (the fourth keeps at most four leading digits) and the
// fifth. Every number is 0 until parsed and stays 0 for a text that is not valid. Plain
// value, no thread affinity.
#include <cstdint>
#include <string>

namespace Orvane {

class ClientVersion {
public:
    explicit ClientVersion(std::wstring text) : text_(std::move(text)) {}

    // Not empty and only "0"-"9" and ".".
    bool isValid() const;
    // 0 when parsed, -1 when the text is not valid.
    int parse();
    bool operator<(const ClientVersion& other) const;
    bool sameNumbers(const ClientVersion& other) const;

    uint32_t number(int index) const { return numbers_[index]; }

private:
    std::wstring text_;
    uint32_t numbers_[6] = {0, 0, 0, 0, 0, 0};
};

}  // namespace Orvane
