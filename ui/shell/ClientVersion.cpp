/*
 * Turns a dotted version text into six numbers that are compared from left to right. parse checks
 * the whole text, reads up to five pieces and splits the fourth in two. The comparisons read only
 * these numbers, so parse must run on both sides first.
 */
#include "ui/shell/ClientVersion.h"

namespace Orvane {
namespace {

constexpr int kRawNumbers = 5;
constexpr uint32_t kFourthCap = 9999;

// The leading digits of the piece, kept to at most digitsKept digits, so nothing overflows.
uint32_t leadingNumber(const std::wstring& piece, size_t digitsKept) {
    uint32_t value = 0;
    size_t used = 0;
    for (wchar_t ch : piece) {
        if (ch < L'0' || ch > L'9' || used == digitsKept) break;
        if (value == 0 && ch == L'0') continue;  // leading zeros take no place
        value = value * 10 + static_cast<uint32_t>(ch - L'0');
        ++used;
    }
    return value;
}

}  // namespace

bool ClientVersion::isValid() const {
    if (text_.empty()) return false;
    for (wchar_t ch : text_) {
        if ((ch < L'0' || ch > L'9') && ch != L'.') return false;
    }
    return true;
}

// "1.2.3.4567.8" gives 1, 2, 3, 45, 67, 8. Missing or empty pieces count as 0, and pieces after
// the fifth are ignored.
int ClientVersion::parse() {
    if (!isValid()) return -1;
    uint32_t raw[kRawNumbers] = {0, 0, 0, 0, 0};
    size_t position = 0;
    for (int i = 0; i < kRawNumbers; ++i) {
        const size_t dot = text_.find(L'.', position);
        const std::wstring piece = text_.substr(position, dot == std::wstring::npos ? std::wstring::npos : dot - position);
        // Nine digits always fit 32 bits; the fourth keeps its first four.
        raw[i] = leadingNumber(piece, i == 3 ? 4 : 9);
        if (dot == std::wstring::npos) break;
        position = dot + 1;
    }
    uint32_t fourth = raw[3];
    while (fourth > kFourthCap) fourth /= 10;
    numbers_[0] = raw[0];
    numbers_[1] = raw[1];
    numbers_[2] = raw[2];
    // A fourth number of 12345 was cut to 1234 and gives 12 and 34; 507 gives 5 and 7.
    numbers_[3] = fourth / 100;
    numbers_[4] = fourth % 100;
    numbers_[5] = raw[4];
    return 0;
}

bool ClientVersion::sameNumbers(const ClientVersion& other) const {
    for (int i = 0; i < 6; ++i) {
        if (numbers_[i] != other.numbers_[i]) return false;
    }
    return true;
}

// The first number that differs decides, so 1.2.9 comes before 1.3.0.
bool ClientVersion::operator<(const ClientVersion& other) const {
    for (int i = 0; i < 6; ++i) {
        if (numbers_[i] != other.numbers_[i]) return numbers_[i] < other.numbers_[i];
    }
    return false;
}

}  // namespace Orvane
