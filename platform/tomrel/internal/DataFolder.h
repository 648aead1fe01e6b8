#pragma once
#include <string>

namespace tomrel {

// The program's data folder "<local app data>\Orvane_Desk" (Windows form); empty when the
// host has no local application data folder.
std::wstring dataFolder();

}  // namespace tomrel
