// Volumes mounted on drive letters.
#include "platform/ntfs/Volume.h"

#include <cwctype>
#include <map>
#include <mutex>

#include "platform/ntfs/DriveProvider.h"

namespace ntfs {
namespace {

// A function-local static is built on first use, so a mount made during another file's static
// initialisation still finds a ready mutex.
std::mutex& mountMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<wchar_t, std::shared_ptr<Volume>>& mounts() {
    static std::map<wchar_t, std::shared_ptr<Volume>> table;
    return table;
}

wchar_t keyOf(wchar_t letter) { return static_cast<wchar_t>(std::towupper(letter)); }

}  // namespace

void mountVolume(wchar_t letter, std::shared_ptr<Volume> volume) {
    wchar_t key = keyOf(letter);
    // One lock covers the mount table and the drive provider, so racing mounts cannot leave the
    // two naming different volumes.
    std::lock_guard<std::mutex> lock(mountMutex());
    if (!volume) {
        mounts().erase(key);
        win32::setVolumeProvider(key, nullptr);
        return;
    }
    // The provider copies the pointer before the next line moves it away; swapped, it would
    // receive null.
    win32::setVolumeProvider(key, std::make_shared<DriveProvider>(key, volume));
    mounts()[key] = std::move(volume);
}

void unmountVolume(wchar_t letter) { mountVolume(letter, nullptr); }

std::shared_ptr<Volume> mountedVolume(wchar_t letter) {
    std::lock_guard<std::mutex> lock(mountMutex());
    auto found = mounts().find(keyOf(letter));
    return found == mounts().end() ? nullptr : found->second;
}

}  // namespace ntfs
