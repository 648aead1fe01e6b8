#pragma once
// The folder that a cloud file opened by double-click is downloaded into: a new folder
// "orvaneCache_<seconds>_<six random characters>" in the user's temporary folder, which
// only the user may enter. Each open gets a folder of its own, so two opens in the same
// second never share one.
#include <string>

namespace Orvane {

constexpr wchar_t kOpenFileCachePrefix[] = L"orvaneCache_";

// 0 with folder set to the new, empty folder's Windows path; else the system error code
// (folder left empty): the caller must not download anywhere else.
int makeOpenFileCacheFolder(std::wstring& folder);

}  // namespace Orvane
