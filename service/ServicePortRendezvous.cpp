#include "service/ServicePortRendezvous.h"

#include <vector>

#include "foundation/StrUtil.h"
#include "platform/win32/Random.h"

namespace {

constexpr unsigned int kPortSpan =
    ServicePortRendezvous::kMaxPort - ServicePortRendezvous::kMinPort + 1;

bool isDecimal(const std::wstring& text) {
    if (text.empty() || text.size() > 5) return false;
    for (wchar_t c : text)
        if (c < L'0' || c > L'9') return false;
    return true;
}

}  // namespace

int ServicePortRendezvous::portFromRandom(unsigned int number) {
    return static_cast<int>(number % kPortSpan) + kMinPort;
}

int ServicePortRendezvous::drawPort() {
    unsigned int number = 0;
    rand_s(&number);
    return portFromRandom(number);
}

LSTATUS ServicePortRendezvous::publish(int port) {
    return publishServicePort(kKey, kValueName, port);
}

LSTATUS ServicePortRendezvous::read(int& port) {
    HKEY key = nullptr;
    LSTATUS result = RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE, &key);
    if (result != ERROR_SUCCESS) return result;
    DWORD type = 0;
    std::vector<BYTE> data(64);
    DWORD size = static_cast<DWORD>(data.size());
    result = RegQueryValueExW(key, kValueName, nullptr, &type, data.data(), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return result;
    const std::wstring text = win32::regDataText(data.data(), size);
    int value = 0;
    if (type != REG_SZ || !isDecimal(text) || !fromWString(text, value) || value < kMinPort ||
        value > kMaxPort)
        return ERROR_INVALID_DATA;
    port = value;
    return ERROR_SUCCESS;
}

LSTATUS publishServicePort(const std::wstring& key, const std::wstring& valueName, int port) {
    HKEY handle = nullptr;
    LSTATUS result =
        RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE, nullptr, &handle, nullptr);
    if (result != ERROR_SUCCESS) return result;
    const std::vector<BYTE> data = win32::regTextData(toWString(port));
    result = RegSetValueExW(handle, valueName.c_str(), 0, REG_SZ, data.data(),
                            static_cast<DWORD>(data.size()));
    RegCloseKey(handle);
    return result;
}
