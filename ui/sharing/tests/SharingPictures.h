#pragma once
// Pictures of the sharing windows: written as <name>.png into the host folder named by
// ORVANE_PICTURES, else only painted.
#include <cstdlib>
#include <string>

#include "platform/duilib/UITestDriver.h"

namespace Orvane::testing {

inline bool paintPicture(HWND hwnd, const std::string& name) {
    const char* folder = std::getenv("ORVANE_PICTURES");
    if (folder == nullptr || *folder == '\0') return DuiLib::CUITestDriver::Picture(hwnd) != nullptr;
    return DuiLib::CUITestDriver::WritePicture(hwnd, std::string(folder) + "/" + name + ".png");
}

}  // namespace Orvane::testing
