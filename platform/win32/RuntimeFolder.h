#pragma once
// The per-user runtime folder of the stand-in, where named events keep their lock files
// and published windows their sockets. Thread-safe.
#include <string>

namespace win32 {

// A host path, created with mode 0700 when missing: $ORVANE_RUNTIME_DIR, else
// $XDG_RUNTIME_DIR/orvane, else /tmp/orvane-<uid>. Empty when the folder cannot be made or
// is not a private folder of this user (a link, or someone else's), which is never used.
std::string runtimeFolder();

}  // namespace win32
