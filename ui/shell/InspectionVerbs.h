#pragma once
// The program's own verbs for looking at a running instance's windows, which no screen
// shows here:
//   orvane-desk tree WINDOW          prints the control tree of the window whose class or
//                                    title is WINDOW ("OrvaneUIFrame", "Orvane Desk")
//   orvane-desk picture WINDOW FILE  writes the window's PNG picture to FILE (a host path)
//   orvane-desk click WINDOW CONTROL clicks the window's control of that name (a page's
//                                    option, a button) as a user would
// Exit codes: 0 done, 1 no such window or control, 2 usage, 3 no running instance, 5 any other failure.
#include <ostream>
#include <string>
#include <vector>

namespace Orvane {

bool isInspectionVerb(const std::wstring& verb);
int runInspectionVerb(const std::vector<std::wstring>& arguments, std::ostream& out, std::ostream& err);

}  // namespace Orvane
