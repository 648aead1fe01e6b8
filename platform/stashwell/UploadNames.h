#pragma once
// Names of local paths as they would arrive in a cloud folder.
#include <list>
#include <string>

namespace stashwell {

// The last component of a Windows path ("C:\a\b\" gives "b"); empty for a drive root.
std::wstring lastName(const std::wstring& path);
// Windows compares file names ignoring case.
bool sameName(const std::wstring& a, const std::wstring& b);

}  // namespace stashwell
