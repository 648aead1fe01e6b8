#pragma once
// The embedded cloud's account administration, behind the orvane-cloud-admin command:
//   orvane-cloud-admin [--cloud-dir DIR] create LOGIN [--display-name NAME] [--must-change]
//   orvane-cloud-admin [--cloud-dir DIR] set-password LOGIN
//   orvane-cloud-admin [--cloud-dir DIR] lock LOGIN | unlock LOGIN | list
//   orvane-cloud-admin [--cloud-dir DIR] declare ID   (the declaration text is standard
//       input; every user must accept it at the next sign-in; ID "" asks for none)
//   orvane-cloud-admin help | --help
// and the commands of AdminCommand.h (client updates, announcements, ...). Options may
// come anywhere on the line. A password is asked for on the terminal with echo off (a
// new one twice) when standard input is one, else it is the first line of standard
// input. Without --cloud-dir the folder comes from ORVANE_CLOUD_DIR or the configuration.
// The password is never echoed, logged or passed on the command line.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace cloudadmin {

// Asks for a secret on the terminal with echo off; false when it cannot be read.
using SecretPrompt = std::function<bool(const std::string& prompt, std::string& secret)>;

// Exit codes.
enum : int { kExitOk = 0, kExitFailure = 1, kExitUsage = 2 };

// Every failure, also an unexpected exception, gives a message on err and a non-zero
// code; help goes to out with kExitOk.
int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err, const SecretPrompt& promptSecret = nullptr);

}  // namespace cloudadmin
