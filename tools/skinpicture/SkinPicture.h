#pragma once
// Builds a window from a skin XML file headless and writes the picture its user would see,
// so a skin can be looked at while it is written. Images the skin names are found relative
// to the skin's folder, as the program finds them below its language's skin folder.
#include <string>

namespace skinpicture {

struct Request {
    std::string skinFile;     // host path of the skin XML
    std::string pictureFile;  // host path of the PNG to write
    bool dumpTree = false;    // also answer the control tree as text
};

struct Result {
    bool ok = false;
    std::string error;  // what went wrong, when not ok
    std::string tree;   // the control tree, when asked for
    int width = 0;      // the picture's size
    int height = 0;
};

Result writeSkinPicture(const Request& request);

// The command line: skin.xml picture.png [--tree]. Answers the exit code.
int run(int argc, char** argv);

}  // namespace skinpicture
