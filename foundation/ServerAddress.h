#pragma once
// The web address behind the configured server address, which ends in the six characters
// of the service path ("api/v2"). Stateless, thread-safe.
#include <string>

// The server address less its last six characters; false (webAddress untouched) for an
// address shorter than that, which is refused rather than cut.
bool webAddressOf(const std::wstring& serverAddress, std::wstring& webAddress);
