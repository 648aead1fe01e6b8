/*
 * Compares and searches text byte by byte, folding only the letters A to Z, so results do not
 * depend on the locale.
 */
#include "platform/stashwell/PageOrder.h"

namespace stashwell {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

int compareText(const std::string& a, const std::string& b) {
    const size_t count = std::min(a.size(), b.size());
    for (size_t i = 0; i < count; ++i) {
        // Unsigned, so bytes from 0x80 up sort after ASCII even where char is signed.
        const unsigned char x = static_cast<unsigned char>(lower(a[i]));
        const unsigned char y = static_cast<unsigned char>(lower(b[i]));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    // When one text begins the other, the shorter sorts first: "Plan" before "plan2".
    return compareValues(a.size(), b.size());
}

bool containsText(const std::string& text, const std::string& keyword) {
    auto same = [](char x, char y) { return lower(x) == lower(y); };
    return std::search(text.begin(), text.end(), keyword.begin(), keyword.end(), same) !=
           text.end();
}

bool isDescending(const std::string& direction) { return compareText(direction, "desc") == 0; }

}  // namespace stashwell
