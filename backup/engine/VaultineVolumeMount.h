#pragma once
// The volumes the engine reads: while the engine lives, every drive of the drive table
// that had none mounted gets the volume over its host folder, so a run backs up the real
// folders. A volume mounted before (a test's in-memory one) is kept and left alone.
#include <memory>
#include <utility>
#include <vector>

namespace ntfs {
class Volume;
}

class VaultineHostVolumes {
public:
    // Mounts the host volume of every unmounted NTFS drive; a drive whose folder cannot
    // be read or watched is logged and left without one.
    VaultineHostVolumes();
    // Unmounts the volumes mounted here that are still mounted, which stops their
    // watcher threads; the engine's scans must have ended.
    ~VaultineHostVolumes();
    VaultineHostVolumes(const VaultineHostVolumes&) = delete;
    VaultineHostVolumes& operator=(const VaultineHostVolumes&) = delete;

    size_t count() const { return mounted_.size(); }

private:
    std::vector<std::pair<wchar_t, std::shared_ptr<ntfs::Volume>>> mounted_;
};
