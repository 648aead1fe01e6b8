#pragma once
// The commands of orvane-cloud-admin, one table per file, and the one command line they
// share: "[--cloud-dir DIR] NAME OPERANDS... [--option VALUE | --flag]...", options and
// operands in any order. run() (CloudAdmin.cpp) checks the line against the command's
// entry (its operand count, its options and the values they allow), opens the cloud and
// runs the command; a command answers kExitUsage for a line it still cannot take (an
// option it needs is missing), and its usage line is printed.
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tools/cloudadmin/CloudAdmin.h"

namespace tomrel::cloud {
class CloudStore;
}

namespace cloudadmin {

struct CommandStreams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    // Set when standard input is a terminal: passwords are asked for through it.
    SecretPrompt promptSecret;
};

// What the command line gave a command.
struct CommandLine {
    std::vector<std::string> operands;
    std::map<std::string, std::string> values;  // "--option" -> its value
    std::set<std::string> flags;                // "--flag" given

    bool has(const std::string& option) const { return values.count(option) != 0; }
    std::string value(const std::string& option, const std::string& fallback = "") const;
};

struct CommandOption {
    const char* name;                  // "--name"
    bool takesValue;                   // else a flag
    std::vector<std::string> allowed;  // the values allowed; empty: any
};

struct AdminCommand {
    const char* name;
    const char* usage;  // its usage line after "orvane-cloud-admin [--cloud-dir DIR] ";
                        // null when another command's line names it
    size_t minOperands;
    size_t maxOperands;
    std::vector<CommandOption> options;
    int (*run)(tomrel::cloud::CloudStore& store, const CommandLine& line, CommandStreams& io);
};

// The cloud of --cloud-dir, else ORVANE_CLOUD_DIR or the configuration; null (with the
// reason on err) when it cannot be opened.
std::shared_ptr<tomrel::cloud::CloudStore> openCloud(const std::string& cloudDir,
                                                     std::ostream& err);

// A result code with its reason, for messages: "(-2006: the cloud folder does not exist:
// create it or drop --cloud-dir)".
std::string codeText(int code);

// Accounts and the declaration (CloudAdmin.cpp).
const std::vector<AdminCommand>& accountCommands();
// Client updates, announcements and the mail outbox (ReleaseCommands.cpp).
const std::vector<AdminCommand>& releaseCommands();
// Groups, team spaces, their members and account contacts (TeamCommands.cpp).
const std::vector<AdminCommand>& directoryCommands();

}  // namespace cloudadmin
