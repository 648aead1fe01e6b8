#pragma once
// The embedded cloud's account administration, behind the orvane-cloud-admin command:
//   orvane-cloud-admin [--cloud-dir DIR] create LOGIN [--display-name NAME] [--must-change]
//       (the password is the first line of standard input)
//   orvane-cloud-admin [--cloud-dir DIR] lock LOGIN | unlock LOGIN | list
// Without --cloud-dir the folder comes from ORVANE_CLOUD_DIR or the configuration. The
// password is never echoed, logged or passed on the command line.
#include <iosfwd>
#include <string>
#include <vector>

namespace cloudadmin {

// Exit codes.
enum : int { kExitOk = 0, kExitFailure = 1, kExitUsage = 2 };

int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err);

}  // namespace cloudadmin
