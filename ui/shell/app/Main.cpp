// orvane-desk: the verbs of the desktop program, and the inspection verbs of ours.
#include <iostream>
#include <string>
#include <vector>

#include "platform/win32/Unicode.h"
#include "platform/win32/Window.h"
#include "ui/shell/InspectionVerbs.h"
#include "ui/shell/ProgramEntry.h"

int main(int argc, char** argv) {
    std::vector<std::wstring> arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(win32::fromUtf8(argv[i]));
    if (arguments.size() > 1 && Orvane::isInspectionVerb(arguments[1])) {
        return Orvane::runInspectionVerb(arguments, std::cout, std::cerr);
    }
    return WinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL);
}
