#pragma once
// The web portal of the configured server: its address is the server address without the
// last six characters (the service path). Pages are opened in the browser through the
// launcher, and only when the result is an http(s) URL, so a configured address can never
// start a program or open a local file. Thread-safe.
#include <string>

#include "platform/win32/Types.h"

namespace Orvane {

std::wstring webPortalAddress(const std::wstring& serverAddress);
// 0 when opened; ERROR_INVALID_PARAMETER when the address is no http(s) URL; else the
// launcher's code.
DWORD openWebPortal(const std::wstring& serverAddress, const std::wstring& page = std::wstring());

}  // namespace Orvane
