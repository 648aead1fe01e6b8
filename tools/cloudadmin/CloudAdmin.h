#pragma once
// The embedded cloud's account administration, behind the orvane-cloud-admin command:
//   orvane-cloud-admin [--cloud-dir DIR] create LOGIN [--display-name NAME] [--must-change]
//       (the password is the first line of standard input)
//   orvane-cloud-admin [--cloud-dir DIR] set-password LOGIN   (the password as for create)
//   orvane-cloud-admin [--cloud-dir DIR] lock LOGIN | unlock LOGIN | list
//   orvane-cloud-admin [--cloud-dir DIR] declare ID   (the declaration text is standard
//       input; every user must accept it at the next sign-in; ID "" asks for none)
// and the commands of AdminCommand.h (client updates, announcements, ...).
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
