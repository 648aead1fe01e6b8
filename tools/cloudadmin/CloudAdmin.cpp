#include "tools/cloudadmin/CloudAdmin.h"

#include <istream>
#include <iterator>
#include <memory>
#include <ostream>

#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/cloud/CloudStore.h"
#include "tools/cloudadmin/AdminCommand.h"

namespace cloudadmin {
namespace {

using tomrel::cloud::AccountRecord;
using tomrel::cloud::CloudStore;

struct Options {
    std::string cloudDir;
    std::string command;
    std::string login;
    std::string displayName;
    bool mustChange = false;
    bool hasLogin = false;  // the command's operand (a login or a declaration id)
};

// Commands of the other tables (AdminCommand.h).
std::vector<const std::vector<AdminCommand>*> commandTables() { return {&releaseCommands(), &directoryCommands()}; }

// The table command named in args ("[--cloud-dir DIR] NAME ..."); null for any other.
const AdminCommand* findTableCommand(const std::vector<std::string>& args, std::string& cloudDir,
                                     std::vector<std::string>& operands) {
    size_t at = 0;
    if (args.size() >= 2 && args[0] == "--cloud-dir") {
        cloudDir = args[1];
        at = 2;
    }
    if (at >= args.size()) {
        return nullptr;
    }
    for (const std::vector<AdminCommand>* table : commandTables()) {
        for (const AdminCommand& command : *table) {
            if (args[at] == command.name) {
                operands.assign(args.begin() + static_cast<long>(at) + 1, args.end());
                return &command;
            }
        }
    }
    return nullptr;
}

void tableUsage(std::ostream& err) {
    for (const std::vector<AdminCommand>* table : commandTables()) {
        for (const AdminCommand& command : *table) {
            if (command.usage) {
                err << "       orvane-cloud-admin [--cloud-dir DIR] " << command.usage << "\n";
            }
        }
    }
}

void usage(std::ostream& err) {
    err << "usage: orvane-cloud-admin [--cloud-dir DIR] create LOGIN [--display-name NAME]"
           " [--must-change]\n"
           "       orvane-cloud-admin [--cloud-dir DIR] set-password LOGIN\n"
           "       orvane-cloud-admin [--cloud-dir DIR] lock LOGIN | unlock LOGIN | list\n"
           "       orvane-cloud-admin [--cloud-dir DIR] declare ID\n";
    tableUsage(err);
    err << "A password is read from the first line of standard input, a declaration's text\n"
           "from all of it.\n";
}

bool needsLogin(const std::string& command) {
    return command == "create" || command == "set-password" || command == "lock" ||
           command == "unlock" || command == "declare";
}

bool parse(const std::vector<std::string>& args, Options& options, std::ostream& err) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--cloud-dir" || arg == "--display-name") {
            if (i + 1 >= args.size()) {
                err << arg << " needs a value\n";
                return false;
            }
            (arg == "--cloud-dir" ? options.cloudDir : options.displayName) = args[++i];
        } else if (arg == "--must-change") {
            options.mustChange = true;
        } else if (!arg.empty() && arg[0] == '-') {
            err << "unknown option " << arg << "\n";
            return false;
        } else if (options.command.empty()) {
            options.command = arg;
        } else if (!options.hasLogin && needsLogin(options.command)) {
            options.login = arg;
            options.hasLogin = true;
        } else {
            err << "unexpected argument " << arg << "\n";
            return false;
        }
    }
    if (!needsLogin(options.command) && options.command != "list") {
        return false;
    }
    return !needsLogin(options.command) || options.hasLogin;
}

}  // namespace

std::shared_ptr<CloudStore> openCloud(const std::string& cloudDir, std::ostream& err) {
    std::string folder = cloudDir;
    if (folder.empty()) {
        std::unique_ptr<ConfigureMgr> config(ConfigureMgr::create(nullptr, L""));
        folder = CloudStore::resolveFolder(config->getConfigure().cloudFolder);
    }
    int result = 0;
    std::shared_ptr<CloudStore> store = CloudStore::open(folder, result);
    if (!store) {
        err << "cannot open the cloud in \"" << folder << "\" (" << result << ")\n";
    }
    return store;
}

namespace {

std::string readPassword(std::istream& in) {
    std::string password;
    std::getline(in, password);
    if (!password.empty() && password.back() == '\r') {
        password.pop_back();
    }
    return password;
}

int create(CloudStore& store, const Options& options, std::istream& in, std::ostream& out,
           std::ostream& err) {
    std::string password = readPassword(in);
    if (password.empty()) {
        err << "no password on standard input\n";
        return kExitFailure;
    }
    AccountRecord account;
    int result = store.createAccount(options.login, options.displayName, password, account);
    password.assign(password.size(), '\0');
    if (result == tomrel::cloud::kExists) {
        err << "account \"" << options.login << "\" exists already\n";
        return kExitFailure;
    }
    if (result != 0) {
        err << "cannot create account \"" << options.login << "\" (" << result << ")\n";
        return kExitFailure;
    }
    if (options.mustChange && store.setMustChange(options.login, true) != 0) {
        err << "account created, but the password change mark could not be set\n";
        return kExitFailure;
    }
    out << "created " << account.login << " (id " << account.id << ")\n";
    return kExitOk;
}

int setPassword(CloudStore& store, const Options& options, std::istream& in, std::ostream& out,
                std::ostream& err) {
    std::string password = readPassword(in);
    AccountRecord account;
    if (password.empty() || store.findAccount(options.login, account) != 0) {
        err << (password.empty() ? "no password on standard input\n" : "no such account\n");
        return kExitFailure;
    }
    int result = store.setPassword(account.id, password);
    password.assign(password.size(), '\0');
    if (result != 0) {
        err << "cannot set the password (" << result << ")\n";
        return kExitFailure;
    }
    out << "password of " << account.login << " set\n";
    return kExitOk;
}

// The declaration every user must accept once; an empty id asks for none.
int declare(CloudStore& store, const Options& options, std::istream& in, std::ostream& out,
            std::ostream& err) {
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (store.setSetting("declaration.id", options.login) != 0 ||
        store.setSetting("declaration.content", text) != 0) {
        err << "cannot store the declaration\n";
        return kExitFailure;
    }
    out << (options.login.empty() ? "no declaration asked for\n" : "declaration set\n");
    return kExitOk;
}

int setLocked(CloudStore& store, const Options& options, bool locked, std::ostream& out,
              std::ostream& err) {
    int result = store.setLocked(options.login, locked);
    if (result == tomrel::cloud::kNoSuchRow) {
        err << "no account \"" << options.login << "\"\n";
        return kExitFailure;
    }
    if (result != 0) {
        err << "cannot change account \"" << options.login << "\" (" << result << ")\n";
        return kExitFailure;
    }
    out << (locked ? "locked " : "unlocked ") << options.login << "\n";
    return kExitOk;
}

int list(CloudStore& store, std::ostream& out, std::ostream& err) {
    std::vector<AccountRecord> accounts;
    if (store.listAccounts(accounts) != 0) {
        err << "cannot list the accounts\n";
        return kExitFailure;
    }
    out << "id\tlogin\tdisplay name\tstate\n";
    for (const AccountRecord& account : accounts) {
        std::string state = account.locked ? "locked" : "active";
        if (account.mustChange) {
            state += ",must-change";
        }
        out << account.id << '\t' << account.login << '\t' << account.displayName << '\t' << state
            << '\n';
    }
    return kExitOk;
}

}  // namespace

int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err) {
    std::string cloudDir;
    std::vector<std::string> operands;
    if (const AdminCommand* command = findTableCommand(args, cloudDir, operands)) {
        std::shared_ptr<CloudStore> store = openCloud(cloudDir, err);
        if (!store) {
            return kExitFailure;
        }
        CommandStreams streams{in, out, err};
        const int code = command->run(*store, operands, streams);
        if (code == kExitUsage) {
            usage(err);
        }
        return code;
    }
    Options options;
    if (!parse(args, options, err)) {
        usage(err);
        return kExitUsage;
    }
    std::shared_ptr<CloudStore> store = openCloud(options.cloudDir, err);
    if (!store) {
        return kExitFailure;
    }
    if (options.command == "create") {
        return create(*store, options, in, out, err);
    }
    if (options.command == "set-password") {
        return setPassword(*store, options, in, out, err);
    }
    if (options.command == "declare") {
        return declare(*store, options, in, out, err);
    }
    if (options.command == "lock" || options.command == "unlock") {
        return setLocked(*store, options, options.command == "lock", out, err);
    }
    return list(*store, out, err);
}

}  // namespace cloudadmin
