#pragma once
// Commands of orvane-cloud-admin beside the account commands, one table per file. The
// command line is "[--cloud-dir DIR] NAME OPERANDS...": run() opens the cloud and hands
// the command its operands (everything after its name); a command answers kExitUsage for
// operands it cannot take, and the usage is printed.
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace tomrel::cloud {
class CloudStore;
}

namespace cloudadmin {

struct CommandStreams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

struct AdminCommand {
    const char* name;
    const char* usage;  // its usage line after "orvane-cloud-admin [--cloud-dir DIR] ";
                        // null when another command's line names it
    int (*run)(tomrel::cloud::CloudStore& store, const std::vector<std::string>& operands,
               CommandStreams& streams);
};

// The cloud of --cloud-dir, else ORVANE_CLOUD_DIR or the configuration; null (with the
// reason on err) when it cannot be opened.
std::shared_ptr<tomrel::cloud::CloudStore> openCloud(const std::string& cloudDir,
                                                     std::ostream& err);

// Client updates, announcements and the mail outbox (ReleaseCommands.cpp).
const std::vector<AdminCommand>& releaseCommands();
// Groups, team spaces, their members and account contacts (TeamCommands.cpp).
const std::vector<AdminCommand>& directoryCommands();

}  // namespace cloudadmin
