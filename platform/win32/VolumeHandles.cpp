// Drive providers of the volume stand-ins and the hooks the file calls use.
#include "platform/win32/VolumeHandles.h"

#include <cwctype>
#include <map>
#include <mutex>

#include "platform/win32/DriveTable.h"
#include "platform/win32/LastError.h"

namespace win32 {
namespace {

// The mutex and the table are created on first use, so they also work for a caller that runs
// during static initialisation. Touch the table just while holding this mutex.
std::mutex& providersMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<wchar_t, std::shared_ptr<VolumeProvider>>& providers() {
    static std::map<wchar_t, std::shared_ptr<VolumeProvider>> table;
    return table;
}

// A text shorter than the prefix compares as different, so no length check is needed beforehand.
bool startsWith(const std::wstring& text, const wchar_t* prefix) {
    return text.compare(0, std::char_traits<wchar_t>::length(prefix), prefix) == 0;
}

// "\\.\X:" (either separator): the drive letter of a volume device name, else 0.
wchar_t volumeDeviceLetter(const std::wstring& name) {
    // The length is exact: a name with a trailing separator after the colon has seven characters
    // and is not taken for the volume device.
    if (name.size() != 6 || !(startsWith(name, L"\\\\.\\") || startsWith(name, L"//./"))) return 0;
    if (name[5] != L':' || !std::iswalpha(name[4])) return 0;
    return static_cast<wchar_t>(std::towupper(name[4]));
}

// The provider serving the paths of the drive that an absolute path names; the clean
// path comes back in full.
std::shared_ptr<VolumeProvider> pathProvider(LPCWSTR fileName, std::wstring& full) {
    if (!fileName) return nullptr;
    std::wstring name(fileName);
    // The prefix is removed just to find the drive letter; fullWindowsPath gets the name as given.
    // Relative names have no letter here and yield null.
    std::wstring plain = startsWith(name, L"\\\\?\\") ? name.substr(4) : name;
    if (plain.size() < 2 || plain[1] != L':' || !std::iswalpha(plain[0])) return nullptr;
    auto provider = volumeProviderOf(plain[0]);
    if (!provider || !provider->servesPaths()) return nullptr;
    if (fullWindowsPath(name, full) != ERROR_SUCCESS) return nullptr;
    return provider;
}

}  // namespace

void setVolumeProvider(wchar_t letter, std::shared_ptr<VolumeProvider> provider) {
    // Letters are stored in upper case, and volumeProviderOf folds them the same way, so c and C
    // name one drive.
    wchar_t key = static_cast<wchar_t>(std::towupper(letter));
    // A provider whose last reference is dropped here is destroyed with the mutex held, so its
    // destructor must not call back into this table.
    std::lock_guard<std::mutex> lock(providersMutex());
    if (provider)
        providers()[key] = std::move(provider);
    else
        providers().erase(key);
}

// The caller gets its own shared reference, which keeps the provider alive through a call even if
// another thread replaces it. The mutex is released on return, so providers are called without it.
std::shared_ptr<VolumeProvider> volumeProviderOf(wchar_t letter) {
    wchar_t key = static_cast<wchar_t>(std::towupper(letter));
    std::lock_guard<std::mutex> lock(providersMutex());
    auto found = providers().find(key);
    return found == providers().end() ? nullptr : found->second;
}

bool routeCreateFile(LPCWSTR fileName, DWORD access, DWORD shareMode, DWORD disposition,
                     DWORD flags, HANDLE& result) {
    if (!fileName) return false;
    // A volume device name goes to openVolume whether or not the provider serves paths; that
    // question matters just for the path calls below.
    if (wchar_t letter = volumeDeviceLetter(fileName)) {
        auto provider = volumeProviderOf(letter);
        if (!provider) return false;
        result = provider->openVolume(access, shareMode, disposition);
        return true;
    }
    std::wstring full;
    auto provider = pathProvider(fileName, full);
    if (!provider) return false;
    result = provider->createFile(full, access, shareMode, disposition, flags);
    return true;
}

bool routeFileAttributes(LPCWSTR fileName, DWORD& result) {
    std::wstring full;
    auto provider = pathProvider(fileName, full);
    if (!provider) return false;
    result = provider->fileAttributes(full);
    return true;
}

bool routeListFolder(const std::wstring& folder, std::vector<WIN32_FIND_DATAW>& entries,
                     DWORD& result) {
    std::wstring full;
    auto provider = pathProvider(folder.c_str(), full);
    if (!provider) return false;
    // True means that the provider answered, even when the answer in result is an error code.
    result = provider->listFolder(full, entries);
    return true;
}

}  // namespace win32
