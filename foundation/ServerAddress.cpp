#include "foundation/ServerAddress.h"

namespace {
constexpr size_t kServicePathChars = 6;
}

bool webAddressOf(const std::wstring& serverAddress, std::wstring& webAddress) {
    if (serverAddress.size() < kServicePathChars) return false;
    webAddress = serverAddress.substr(0, serverAddress.size() - kServicePathChars);
    return true;
}
