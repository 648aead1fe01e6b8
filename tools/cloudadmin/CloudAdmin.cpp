/*
 * Turns one command line into a call on the cloud store and an exit code. run() guards
 * runCommand() against exceptions; runCommand() finds the command's name, looks up its table
 * entry, parses the other words against that entry, opens the store and calls the entry's
 * function. The same tables drive the usage text, the search for the name and the option checks,
 * so a command added to a table needs no change in the parser. The command functions write their
 * result to out and their reason for failing to err.
 */
#include "tools/cloudadmin/CloudAdmin.h"

#include <algorithm>
#include <exception>
#include <istream>
#include <iterator>
#include <memory>
#include <ostream>

#include "foundation/StrUtil.h"
#include "foundation/UserConfig.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserContextMgr.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "platform/tomrel/cloud/CloudStore.h"
#include "tools/cloudadmin/AdminCommand.h"

namespace cloudadmin {
namespace {

using tomrel::cloud::AccountRecord;
using tomrel::cloud::CloudStore;

constexpr char kProgram[] = "orvane-cloud-admin";

// The order here is the order of the usage text and of the search, so the first entry with a name
// wins. findCommand() hands out pointers into these tables, so each table must outlive the call,
// as the static one in accountCommands() does.
std::vector<const std::vector<AdminCommand>*> commandTables() {
    return {&accountCommands(), &releaseCommands(), &directoryCommands()};
}

const AdminCommand* findCommand(const std::string& name) {
    for (const std::vector<AdminCommand>* table : commandTables()) {
        for (const AdminCommand& command : *table) {
            if (name == command.name) {
                return &command;
            }
        }
    }
    return nullptr;
}

void usage(std::ostream& to) {
    to << "usage:\n";
    for (const std::vector<AdminCommand>* table : commandTables()) {
        for (const AdminCommand& command : *table) {
            // Entries with a null usage are named on another entry's line and would otherwise
            // print nothing useful.
            if (command.usage) {
                to << "  " << kProgram << " [--cloud-dir DIR] " << command.usage << "\n";
            }
        }
    }
    to << "  " << kProgram << " help | --help\n"
       << "Options may come anywhere on the line. A password is asked for on the terminal\n"
          "(a new one twice); when standard input is no terminal it is its first line. A\n"
          "declaration's text is all of standard input. Without --cloud-dir the cloud folder\n"
          "is ORVANE_CLOUD_DIR, else CloudFolder of the configuration.\n";
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        // The separator depends on whether there is text already, so {"a", "b"} gives "a, b" with
        // none at either end.
        text += (text.empty() ? "" : ", ") + word;
    }
    return text;
}

// A lone "-" and an empty string count as operands; the latter lets declare take the id "". Other
// words that start with "-" are options, except where parseLine() consumes them as an option's
// value.
bool isOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

// Searches the options of all commands, since the command is not known while its name is still
// being looked for. An option name should therefore take a value in every command that has it or
// in none: if they differed, findVerb() would skip the word after a mere flag.
bool takesValueAnywhere(const std::string& arg) {
    if (arg == "--cloud-dir") {
        return true;
    }
    for (const std::vector<AdminCommand>* table : commandTables()) {
        for (const AdminCommand& command : *table) {
            for (const CommandOption& option : command.options) {
                if (arg == option.name && option.takesValue) {
                    return true;
                }
            }
        }
    }
    return false;
}

// The command name: the first argument that is neither an option nor an option's value.
size_t findVerb(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (!isOption(args[i])) {
            return i;
        }
        if (takesValueAnywhere(args[i])) {
            // Steps over the value: in "--display-name list create bob" the name found is "create"
            // at index 2, not "list". When no name is found the result is args.size(), which the
            // caller must test before indexing.
            ++i;
        }
    }
    return args.size();
}

const CommandOption* findOption(const AdminCommand& command, const std::string& name) {
    for (const CommandOption& option : command.options) {
        if (name == option.name) {
            return &option;
        }
    }
    return nullptr;
}

std::string optionNames(const AdminCommand& command) {
    // Listed by hand because parseLine() accepts it with any command, apart from the command's own
    // options.
    std::vector<std::string> names = {"--cloud-dir"};
    for (const CommandOption& option : command.options) {
        names.push_back(option.name);
    }
    return joined(names);
}

// Reads everything but the command name into `line`; false with the reason on err.
bool parseLine(const std::vector<std::string>& args, size_t verb, const AdminCommand& command,
               std::string& cloudDir, CommandLine& line, std::ostream& err) {
    // Kept apart from cloudDir because an empty string can be given as the folder, so the text
    // alone cannot tell whether the option was seen.
    bool hasCloudDir = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (i == verb) {
            continue;
        }
        if (!isOption(arg)) {
            line.operands.push_back(arg);
            continue;
        }
        const CommandOption* option = findOption(command, arg);
        const bool valued = arg == "--cloud-dir" || (option && option->takesValue);
        // Past this check option can be null only for --cloud-dir, whose branch below continues
        // before option is dereferenced.
        if (!option && arg != "--cloud-dir") {
            err << "unknown option " << arg << " for " << command.name << " (its options: "
                << optionNames(command) << ")\n";
            return false;
        }
        // A given option is found in values or in flags, depending on its kind, so both are
        // searched.
        const bool twice = arg == "--cloud-dir" ? hasCloudDir
                                                : (line.has(arg) || line.flags.count(arg) != 0);
        if (twice) {
            err << arg << " is given twice\n";
            return false;
        }
        if (!valued) {
            line.flags.insert(arg);
            continue;
        }
        // The second test keeps the command's name from being consumed as a value. With "create
        // bob --display-name" the first one applies, as nothing follows the option.
        if (i + 1 >= args.size() || i + 1 == verb) {
            err << arg << " needs a value\n";
            return false;
        }
        // The next word is taken as it stands, even with a leading "-": "--display-name
        // --must-change" stores "--must-change" as the name and sets no flag.
        const std::string& value = args[++i];
        if (arg == "--cloud-dir") {
            cloudDir = value;
            hasCloudDir = true;
            continue;
        }
        // An empty list of allowed values accepts whatever was given.
        if (!option->allowed.empty() &&
            std::find(option->allowed.begin(), option->allowed.end(), value) ==
                option->allowed.end()) {
            err << arg << " \"" << value << "\" is not allowed; use one of "
                << joined(option->allowed) << "\n";
            return false;
        }
        line.values[arg] = value;
    }
    // Counted after the loop because operands and options may be mixed. The command functions rely
    // on this check when they read operands[0] without a test of their own. "create a b" has two
    // operands where the entry allows 1 to 1, which gives "create takes 1 operand, not 2".
    if (line.operands.size() < command.minOperands || line.operands.size() > command.maxOperands) {
        err << command.name << " takes ";
        if (command.minOperands == command.maxOperands) {
            err << command.minOperands;
        } else {
            err << command.minOperands << " to " << command.maxOperands;
        }
        err << (command.maxOperands == 1 ? " operand" : " operands") << ", not "
            << line.operands.size() << "\n";
        return false;
    }
    return true;
}

void commandUsage(const AdminCommand& command, std::ostream& err) {
    const AdminCommand* shown = &command;
    for (const std::vector<AdminCommand>* table : commandTables()) {
        for (const AdminCommand& other : *table) {
            // A command without a line of its own is named on the line of the one before it.
            if (&other == &command) {
                err << "usage: " << kProgram << " [--cloud-dir DIR] "
                    << (shown->usage ? shown->usage : command.name) << "\n";
                return;
            }
            if (other.usage) {
                shown = &other;
            }
        }
    }
}

int runCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err, const SecretPrompt& promptSecret) {
    // Help is looked for in all words before anything is parsed, so it wins over errors elsewhere
    // on the line, and also when the word stands where an option's value would.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            usage(out);
            return kExitOk;
        }
    }
    const size_t verb = findVerb(args);
    if (verb == args.size()) {
        err << "no command given\n";
        usage(err);
        return kExitUsage;
    }
    // Tested only in the place of the command's name, so "create help" still creates an account
    // called "help".
    if (args[verb] == "help") {
        usage(out);
        return kExitOk;
    }
    const AdminCommand* command = findCommand(args[verb]);
    if (!command) {
        err << "unknown command \"" << args[verb] << "\"\n";
        usage(err);
        return kExitUsage;
    }
    std::string cloudDir;
    CommandLine line;
    if (!parseLine(args, verb, *command, cloudDir, line, err)) {
        commandUsage(*command, err);
        return kExitUsage;
    }
    // Opened only once the line has passed its checks, so a mistyped option never touches a cloud
    // folder. From here on a failure to open is kExitFailure, not a usage error.
    std::shared_ptr<CloudStore> store = openCloud(cloudDir, err);
    if (!store) {
        return kExitFailure;
    }
    CommandStreams streams{in, out, err, promptSecret};
    const int code = command->run(*store, line, streams);
    if (code == kExitUsage) {
        commandUsage(*command, err);
    }
    return code;
}

// The password of an account: asked for on the terminal (twice for a new one), else the
// first line of standard input. Empty when none was given (the reason is on err).
std::string readPassword(const std::string& login, CommandStreams& io, bool isNew = true) {
    std::string password;
    if (io.promptSecret) {
        std::string again;
        // The second prompt is reached only when the first succeeded and the password is new;
        // sign-in asks once.
        if (!io.promptSecret("Password for " + login + ": ", password) ||
            (isNew && !io.promptSecret("Repeat the password: ", again))) {
            io.err << "cannot read the password from the terminal\n";
            return std::string();
        }
        if (isNew && password != again) {
            io.err << "the two passwords differ\n";
            // Writes zeros over the characters at the same length before the string is let go.
            // Callers do the same with the password returned to them once they have used it.
            password.assign(password.size(), '\0');
            again.assign(again.size(), '\0');
            return std::string();
        }
        again.assign(again.size(), '\0');
    } else {
        std::getline(io.in, password);
        // getline() drops the "\n" but keeps the "\r" of a line that ends in "\r\n", which would
        // otherwise become part of the password.
        if (!password.empty() && password.back() == '\r') {
            password.pop_back();
        }
    }
    // The empty string is the failure signal, so an empty password is refused and callers need
    // only test empty().
    if (password.empty()) {
        io.err << (io.promptSecret ? "the password is empty\n"
                                   : "no password on the first line of standard input\n");
    }
    return password;
}

int create(CloudStore& store, const CommandLine& line, CommandStreams& io) {
    const std::string& login = line.operands[0];
    std::string password = readPassword(login, io);
    if (password.empty()) {
        return kExitFailure;
    }
    AccountRecord account;
    int result = store.createAccount(login, line.value("--display-name"), password, account);
    password.assign(password.size(), '\0');
    // Told apart from other failures because a taken login has a plainer message than a code.
    if (result == tomrel::cloud::kExists) {
        io.err << "account \"" << login << "\" exists already\n";
        return kExitFailure;
    }
    if (result != 0) {
        io.err << "cannot create account \"" << login << "\" " << codeText(result) << "\n";
        return kExitFailure;
    }
    // The mark is a second step on an account that exists by now. If it fails the exit code is a
    // failure but the account stays, so running create again would meet the existing login.
    if (line.flags.count("--must-change") && store.setMustChange(login, true) != 0) {
        io.err << "account created, but the password change mark could not be set\n";
        return kExitFailure;
    }
    io.out << "created " << account.login << " (id " << account.id << ")\n";
    return kExitOk;
}

int setPassword(CloudStore& store, const CommandLine& line, CommandStreams& io) {
    const std::string& login = line.operands[0];
    AccountRecord account;
    // Looked up before the password is asked for, so nobody types one for a login that is not
    // found. The record also supplies the id that the store's setPassword() takes.
    if (store.findAccount(login, account) != 0) {
        io.err << "no account \"" << login << "\"\n";
        return kExitFailure;
    }
    std::string password = readPassword(login, io);
    if (password.empty()) {
        return kExitFailure;
    }
    int result = store.setPassword(account.id, password);
    password.assign(password.size(), '\0');
    if (result != 0) {
        io.err << "cannot set the password " << codeText(result) << "\n";
        return kExitFailure;
    }
    io.out << "password of " << account.login << " set\n";
    return kExitOk;
}

// The declaration every user must accept once; an empty id asks for none.
int declare(CloudStore& store, const CommandLine& line, CommandStreams& io) {
    const std::string& id = line.operands[0];
    // The extra parentheses keep this from being parsed as a function declaration. Standard input
    // is read to its end, also when the id is empty.
    std::string text((std::istreambuf_iterator<char>(io.in)), std::istreambuf_iterator<char>());
    if (io.in.bad()) {
        io.err << "cannot read the declaration text from standard input\n";
        return kExitFailure;
    }
    // Text made only of blanks and line ends counts as empty. It is refused with an id, but
    // accepted with the id "", which asks for no declaration and so needs no text.
    if (!id.empty() && text.find_first_not_of(" \t\r\n") == std::string::npos) {
        io.err << "the declaration text on standard input is empty\n";
        return kExitFailure;
    }
    if (store.setSetting("declaration.id", id) != 0 ||
        store.setSetting("declaration.content", text) != 0) {
        io.err << "cannot store the declaration\n";
        return kExitFailure;
    }
    io.out << (id.empty() ? "no declaration asked for\n" : "declaration set\n");
    return kExitOk;
}

// Shared by lock() and unlock(), which differ only in the flag they pass. There is no lookup
// beforehand: an unknown login shows as kNoSuchRow from the change itself.
int setLocked(CloudStore& store, const std::string& login, bool locked, CommandStreams& io) {
    int result = store.setLocked(login, locked);
    if (result == tomrel::cloud::kNoSuchRow) {
        io.err << "no account \"" << login << "\"\n";
        return kExitFailure;
    }
    if (result != 0) {
        io.err << "cannot change account \"" << login << "\" " << codeText(result) << "\n";
        return kExitFailure;
    }
    io.out << (locked ? "locked " : "unlocked ") << login << "\n";
    return kExitOk;
}

// Words the results that have a clear remedy at sign-in; the rest go to codeText(), which also has
// a text for codes it does not know.
std::string signInReason(int result) {
    switch (result) {
        case UserInfoMgr::kWrongCredentials:
            return "(the name or the password is wrong)";
        case UserInfoMgr::kAccountLocked:
            return "(the account is locked: unlock it)";
        case UserInfoMgr::kMustChangePassword:
            return "(the password must be changed first: set-password)";
        default:
            return codeText(result);
    }
}

// Signs this device in as the account through the user manager, as a login in the desktop
// program's window does, so the sign-in token it keeps lets the desktop program sign in
// silently where nobody can type into its login window.
int signIn(CloudStore&, const CommandLine& line, CommandStreams& io) {
    const std::string& login = line.operands[0];
    // The false asks for the password once, since it is an existing one.
    std::string password = readPassword(login, io, false);
    if (password.empty()) {
        return kExitFailure;
    }
    UserContext* ctx = UserContextMgr::getInstance()->createUserContext(0);
    // Without a context the result is -1, so that case takes the same failure path as a refused
    // login.
    int result = ctx != nullptr ? ctx->getUserInfoMgr()->login(utf8ToWide(login), utf8ToWide(password)) : -1;
    password.assign(password.size(), '\0');
    if (result == 0) {
        // As after a login in the desktop program's window: the next start signs in
        // silently, also after a logout.
        setCurrentUser(ctx->getUserInfoMgr()->getUserId());
        setUserConfigInt64(L"USERINFO", L"IsLogOut", 0);
    }
    // Released after success and failure alike, and only after the last use of ctx: the user id
    // above has to be read first.
    UserContextMgr::releaseInstance();
    if (result != 0) {
        io.err << "cannot sign in as \"" << login << "\" " << signInReason(result) << "\n";
        return kExitFailure;
    }
    io.out << "signed in as " << login << "; the desktop program signs in with the kept token\n";
    return kExitOk;
}

int lock(CloudStore& store, const CommandLine& line, CommandStreams& io) {
    return setLocked(store, line.operands[0], true, io);
}

int unlock(CloudStore& store, const CommandLine& line, CommandStreams& io) {
    return setLocked(store, line.operands[0], false, io);
}

int list(CloudStore& store, const CommandLine&, CommandStreams& io) {
    std::vector<AccountRecord> accounts;
    if (store.listAccounts(accounts) != 0) {
        io.err << "cannot list the accounts\n";
        return kExitFailure;
    }
    // Columns are separated by tabs, and the heading is printed even when there are no accounts.
    io.out << "id\tlogin\tdisplay name\tstate\n";
    for (const AccountRecord& account : accounts) {
        std::string state = account.locked ? "locked" : "active";
        // Added to the state rather than replacing it: a locked account with the mark shows
        // "locked,must-change".
        if (account.mustChange) {
            state += ",must-change";
        }
        io.out << account.id << '\t' << account.login << '\t' << account.displayName << '\t'
               << state << '\n';
    }
    return kExitOk;
}

}  // namespace

// The fallback stands for an option that was not given. One given with an empty value yields that
// empty value.
std::string CommandLine::value(const std::string& option, const std::string& fallback) const {
    auto found = values.find(option);
    return found == values.end() ? fallback : found->second;
}

std::string codeText(int code) {
    // Codes without a case below keep this text, and their number still appears in the result.
    const char* reason = "an unexpected failure";
    switch (code) {
        case tomrel::cloud::kFailure:
            reason = "a file could not be read or written";
            break;
        case tomrel::cloud::kInvalidArgument:
            reason = "a value was refused: check the names and texts given";
            break;
        case tomrel::cloud::kFolderMissing:
            reason = "the cloud folder does not exist: create it or drop --cloud-dir";
            break;
        case tomrel::cloud::kCannotOpen:
            reason = "the cloud database cannot be opened: is the folder writable?";
            break;
        case tomrel::cloud::kDatabaseError:
            reason = "the cloud database failed: it may be busy or damaged";
            break;
        case tomrel::cloud::kNoSuchRow:
            reason = "not found";
            break;
        case tomrel::cloud::kExists:
            reason = "the name is taken";
            break;
        default:
            break;
    }
    return "(" + std::to_string(code) + ": " + reason + ")";
}

std::shared_ptr<CloudStore> openCloud(const std::string& cloudDir, std::ostream& err) {
    std::string folder = cloudDir;
    // A folder given on the line is used as it is and the configuration is not read. An empty one
    // counts as not given, so --cloud-dir "" acts like leaving the option out.
    if (folder.empty()) {
        std::unique_ptr<ConfigureMgr> config(ConfigureMgr::create(nullptr, L""));
        folder = CloudStore::resolveFolder(config->getConfigure().cloudFolder);
    }
    int result = 0;
    // open() reports why through result, which is read only when there is no store.
    std::shared_ptr<CloudStore> store = CloudStore::open(folder, result);
    if (!store) {
        err << "cannot open the cloud in \"" << folder << "\" " << codeText(result) << "\n";
    }
    return store;
}

// Each entry gives name, usage line, least and most operands, options and function. unlock and
// list have no usage line because lock's line names all three. The table is built on the first
// call and kept, so pointers to its entries stay valid.
const std::vector<AdminCommand>& accountCommands() {
    static const std::vector<AdminCommand> commands = {
        {"create",
         "create LOGIN [--display-name NAME] [--must-change]",
         1,
         1,
         {{"--display-name", true, {}}, {"--must-change", false, {}}},
         create},
        {"set-password", "set-password LOGIN", 1, 1, {}, setPassword},
        {"lock", "lock LOGIN | unlock LOGIN | list", 1, 1, {}, lock},
        {"unlock", nullptr, 1, 1, {}, unlock},
        {"list", nullptr, 0, 0, {}, list},
        {"declare", "declare ID   (the text on standard input; ID \"\" asks for none)", 1, 1, {},
         declare},
        {"sign-in", "sign-in LOGIN   (keeps a sign-in token for the desktop program; the cloud of"
                    " ORVANE_CLOUD_DIR or the configuration)", 1, 1, {}, signIn},
    };
    return commands;
}

// Keeps exceptions from leaving the tool: both handlers write a line to err and fall through to
// the failure code at the end. The second one takes what does not derive from std::exception.
int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err, const SecretPrompt& promptSecret) {
    try {
        return runCommand(args, in, out, err, promptSecret);
    } catch (const std::exception& e) {
        err << "failed: " << e.what() << "\n";
    } catch (...) {
        err << "failed for an unknown reason\n";
    }
    return kExitFailure;
}

}  // namespace cloudadmin
