#pragma once
// The volumes the engine reads: at start every drive of the drive table that has none
// mounted yet gets the volume over its host folder, so a run backs up the real folders.
// A volume mounted before (a test's in-memory one) is kept; mounts last for the process,
// so a rebuilt engine keeps following the same journals.

namespace Vaultine {

// Mounts the host volume of every unmounted NTFS drive; a drive whose folder cannot be
// read or watched is logged and left without one. Returns how many drives were mounted
// now.
int mountHostVolumes();

}  // namespace Vaultine
