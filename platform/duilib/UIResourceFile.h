#pragma once
// Reading the skin's files (XML, images) through the Win32 stand-in, so Windows paths and
// the drive table apply.
#include <string>

#include "platform/duilib/UIDefine.h"

namespace DuiLib {

// A drive path ("C:...") or a rooted one ("\..." or "/...").
bool IsAbsoluteResourcePath(const std::wstring& path);
// file below folder, unless file is absolute.
std::wstring ResolveResourcePath(const std::wstring& file, const std::wstring& folder);
// The whole file; false when it cannot be read or is larger than maxBytes.
bool ReadResourceFile(const std::wstring& path, std::string& bytes, size_t maxBytes);

}  // namespace DuiLib
