#pragma once
// Pages of the cloud's web portal, opened in the user's browser through explorer.exe (the
// launcher). The portal address is the configured server address less its service path;
// a server address too short for that opens nothing and is logged. Any thread.
#include <string>

namespace Orvane {

// The portal address of a server address; false (logged) when it is too short.
bool portalAddressOf(const std::wstring& serverAddress, std::wstring& address);
// Opens a target (an address, or explorer's own arguments) with explorer.exe.
void openWithExplorer(const std::wstring& target);
// Opens the portal address plus page, read from a private configuration manager.
bool openPortalPage(const std::wstring& page);

}  // namespace Orvane
