// Fuzz target for the INI profile calls: any bytes as a profile file are listed, every
// section and key read, then one value written, read back and deleted. None of it may
// crash or leak, and the written value must read back as written. Link it with
// -fsanitize=fuzzer to fuzz; CTest replays the corpus through the kit's replay main.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32/Profile.h"
#include "platform/win32/fuzz/FuzzDrive.h"

namespace {

constexpr wchar_t kFile[] = L"Q:\\profile.ini";
constexpr size_t kNamesRead = 64;  // enough to reach the sections of any corpus file

std::string hostFile() { return win32::fuzz::fuzzDriveFolder(L'Q', "profile") + "/profile.ini"; }

// The NUL-separated names of a list read: sections when section is null, else its keys.
std::vector<std::wstring> names(const wchar_t* section) {
    std::vector<wchar_t> buffer(1 << 16);
    const DWORD length = GetPrivateProfileStringW(section, nullptr, L"", buffer.data(),
                                                  static_cast<DWORD>(buffer.size()), kFile);
    std::vector<std::wstring> result;
    for (size_t at = 0; at < length && result.size() < kNamesRead;) {
        std::wstring name(buffer.data() + at);
        at += name.size() + 1;
        result.push_back(std::move(name));
    }
    return result;
}

std::wstring value(const wchar_t* section, const wchar_t* key) {
    wchar_t buffer[256];
    GetPrivateProfileStringW(section, key, L"<none>", buffer, 256, kFile);
    return buffer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(hostFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    for (const std::wstring& section : names(nullptr)) {
        for (const std::wstring& key : names(section.c_str())) value(section.c_str(), key.c_str());
    }
    // A small buffer cuts values and lists.
    wchar_t small[3];
    GetPrivateProfileStringW(nullptr, nullptr, L"", small, 3, kFile);

    if (!WritePrivateProfileStringW(L"fuzz", L"key", L"written", kFile)) {
        std::fprintf(stderr, "writing into the profile failed\n");
        abort();
    }
    if (value(L"fuzz", L"key") != L"written") {
        std::fprintf(stderr, "a written value does not read back\n");
        abort();
    }
    if (!WritePrivateProfileStringW(L"fuzz", L"key", nullptr, kFile)) {
        std::fprintf(stderr, "deleting from the profile failed\n");
        abort();
    }
    return 0;
}
