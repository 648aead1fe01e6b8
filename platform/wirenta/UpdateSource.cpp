/*
 * Checks and parses the text that names an update package. PackageAddress::parse splits it at the
 * first '#', lower-cases the digest half, and fills the caller's address only once both halves
 * have passed.
 */
#include "platform/wirenta/UpdateSource.h"

#include <cctype>

namespace {

constexpr size_t kDigestLength = 64;
constexpr size_t kMaxPackageName = 200;

}  // namespace

bool isPlainPackageName(const std::string& name) {
    // Both "." and ".." would pass the character check below, yet they name folders.
    if (name.empty() || name.size() > kMaxPackageName || name == "." || name == "..") {
        return false;
    }
    for (unsigned char c : name) {
        if (!std::isalnum(c) && c != '.' && c != '-' && c != '_') {
            return false;
        }
    }
    return true;
}

bool isSha256Digest(const std::string& text) {
    if (text.size() != kDigestLength) {
        return false;
    }
    for (unsigned char c : text) {
        if (!std::isxdigit(c)) {
            return false;
        }
    }
    return true;
}

std::string lowerCase(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

bool PackageAddress::parse(const std::string& text, PackageAddress& address) {
    // A second '#' would land in the digest half and fail there as no hexadecimal character.
    const size_t hash = text.find('#');
    if (hash == std::string::npos) {
        return false;
    }
    PackageAddress parsed{text.substr(0, hash), lowerCase(text.substr(hash + 1))};
    if (!isPlainPackageName(parsed.package) || !isSha256Digest(parsed.digest)) {
        return false;
    }
    address = parsed;
    return true;
}
