#pragma once
// How a failed backup item reads in the error list and its export: the name shown for its
// path and the reason (operation, error code, the error file's description and advice).
// Safe from any thread once the process's error table exists.
#include <string>

#include "backup/storage/VaultineNodeRecords.h"

namespace Orvane {

// A drive ("D:", "D:\") shows its letter; anything else the part after the last "\".
std::wstring backupFailureName(const std::wstring& path);
// The operation by the first op-type bit of create, rename, move and upload (none: empty),
// then "backUpError_Value" with the code, "backUpError_Cause" and the description, and
// " ", "backUpError_Propose" and the advice when there is one.
std::wstring backupFailureDescription(const VaultineLocalNode& node);

}  // namespace Orvane
