#pragma once
// Where the tests leave pictures of the windows they show, for people to look at: the host
// folder named by ORVANE_PICTURES, or nowhere (the window is still painted).
#include <cstdlib>
#include <string>

#include "platform/duilib/UITestDriver.h"

namespace Orvane::testing {

// Paints the window; writes it as <name>.png when pictures are asked for. False when the
// window could not be painted or written.
inline bool paintPicture(HWND hwnd, const std::string& name) {
    const char* folder = std::getenv("ORVANE_PICTURES");
    if (folder == nullptr || *folder == '\0') return DuiLib::CUITestDriver::Picture(hwnd) != nullptr;
    return DuiLib::CUITestDriver::WritePicture(hwnd, std::string(folder) + "/" + name + ".png");
}

}  // namespace Orvane::testing
