// orvane-cloud-admin commands for the directory: groups, team spaces and their members,
// and the contact details of accounts. Groups and team spaces are named by their name
// (any case), accounts by their login.
//   group-create NAME --owner LOGIN [--kind private|public] [--description TEXT]
//   group-add GROUP LOGIN [--role member|manager] | group-remove GROUP LOGIN
//   group-list | group-members GROUP
//   team-create NAME --owner LOGIN [--description TEXT]
//   team-add TEAM LOGIN [--team-role member|manager] [--role ACCESS_ROLE]
//   team-remove TEAM LOGIN | team-list | team-members TEAM
//   set-contact LOGIN [--email ADDRESS] [--department TEXT]
#include <map>
#include <memory>
#include <ostream>

#include "platform/tomrel/cloud/CloudStore.h"
#include "platform/tomrel/cloud/Directory.h"
#include "platform/tomrel/cloud/GroupTable.h"
#include "platform/tomrel/cloud/Roles.h"
#include "platform/tomrel/cloud/TeamSpaceTable.h"
#include "tools/cloudadmin/AdminCommand.h"
#include "tools/cloudadmin/CloudAdmin.h"

namespace cloudadmin {
namespace {

using tomrel::cloud::AccountRecord;
using tomrel::cloud::CloudStore;
using tomrel::cloud::GroupRow;
using tomrel::cloud::GroupTable;
using tomrel::cloud::TeamSpaceRow;
using tomrel::cloud::TeamSpaceTable;

using Values = std::map<std::string, std::string>;

// Splits operands into exactly `count` positional ones and the values of the offered
// "--option VALUE" pairs (each at most once).
bool parseOperands(const std::vector<std::string>& operands, size_t count,
                   const std::vector<std::string>& offered, std::vector<std::string>& positional,
                   Values& values, std::ostream& err) {
    for (size_t i = 0; i < operands.size(); ++i) {
        const std::string& operand = operands[i];
        if (operand.empty() || operand[0] != '-') {
            positional.push_back(operand);
            continue;
        }
        bool known = false;
        for (const std::string& option : offered) {
            known = known || option == operand;
        }
        if (!known || values.count(operand) != 0 || i + 1 >= operands.size()) {
            err << operand
                << (!known                       ? ": unknown option\n"
                    : values.count(operand) != 0 ? " given twice\n"
                                                 : " needs a value\n");
            return false;
        }
        values[operand] = operands[++i];
    }
    return positional.size() == count;
}

std::string valueOr(const Values& values, const std::string& option, const std::string& fallback) {
    auto found = values.find(option);
    return found == values.end() ? fallback : found->second;
}

// The tables take shared stores; the command's store is only borrowed.
std::shared_ptr<CloudStore> borrowed(CloudStore& store) {
    return std::shared_ptr<CloudStore>(&store, [](CloudStore*) {});
}

bool findAccount(CloudStore& store, const std::string& login, AccountRecord& account,
                 std::ostream& err) {
    if (store.findAccount(login, account) != tomrel::cloud::kOk) {
        err << "no account \"" << login << "\"\n";
        return false;
    }
    return true;
}

bool findGroup(CloudStore& store, const std::string& name, GroupRow& group, std::ostream& err) {
    if (GroupTable(borrowed(store)).findByName(name, group) != tomrel::cloud::kOk) {
        err << "no group \"" << name << "\"\n";
        return false;
    }
    return true;
}

bool findTeam(CloudStore& store, const std::string& name, TeamSpaceRow& team, std::ostream& err) {
    if (TeamSpaceTable(borrowed(store)).findByName(name, team) != tomrel::cloud::kOk) {
        err << "no team space \"" << name << "\"\n";
        return false;
    }
    return true;
}

// Exit code of a table call, with the reason on err.
int reported(int result, const std::string& what, std::ostream& err) {
    if (result == tomrel::cloud::kOk) {
        return kExitOk;
    }
    if (result == tomrel::cloud::kExists) {
        err << what << ": the name is taken\n";
    } else if (result == tomrel::cloud::kInvalidArgument) {
        err << what << ": refused (check the name, kind and roles; an admin's membership stays)\n";
    } else if (result == tomrel::cloud::kNoSuchRow) {
        err << what << ": not found\n";
    } else {
        err << what << ": failed (" << result << ")\n";
    }
    return kExitFailure;
}

int groupCreate(CloudStore& store, const std::vector<std::string>& operands, CommandStreams& io) {
    std::vector<std::string> names;
    Values values;
    if (!parseOperands(operands, 1, {"--owner", "--kind", "--description"}, names, values,
                       io.err) ||
        values.count("--owner") == 0) {
        return kExitUsage;
    }
    AccountRecord owner;
    if (!findAccount(store, values["--owner"], owner, io.err)) {
        return kExitFailure;
    }
    GroupRow group;
    int result =
        GroupTable(borrowed(store))
            .create(names[0], valueOr(values, "--description", ""),
                    valueOr(values, "--kind", tomrel::cloud::kGroupPrivate), owner.id, group);
    if (reported(result, "group \"" + names[0] + "\"", io.err) != kExitOk) {
        return kExitFailure;
    }
    io.out << "created group " << group.name << " (id " << group.id << ", " << group.kind << ")\n";
    return kExitOk;
}

int groupAdd(CloudStore& store, const std::vector<std::string>& operands, CommandStreams& io) {
    std::vector<std::string> names;
    Values values;
    if (!parseOperands(operands, 2, {"--role"}, names, values, io.err)) {
        return kExitUsage;
    }
    GroupRow group;
    AccountRecord account;
    if (!findGroup(store, names[0], group, io.err) ||
        !findAccount(store, names[1], account, io.err)) {
        return kExitFailure;
    }
    std::string role = valueOr(values, "--role", tomrel::cloud::kPersonRoleMember);
    bool added = false;
    int result = GroupTable(borrowed(store)).setMember(group.id, account.id, role, added);
    if (reported(result, "member \"" + names[1] + "\"", io.err) != kExitOk) {
        return kExitFailure;
    }
    io.out << (added ? "added " : "changed ") << account.login << " in " << group.name << " as "
           << role << "\n";
    return kExitOk;
}

int groupRemove(CloudStore& store, const std::vector<std::string>& operands, CommandStreams& io) {
    std::vector<std::string> names;
    Values values;
    if (!parseOperands(operands, 2, {}, names, values, io.err)) {
        return kExitUsage;
    }
    GroupRow group;
    AccountRecord account;
    if (!findGroup(store, names[0], group, io.err) ||
        !findAccount(store, names[1], account, io.err)) {
        return kExitFailure;
    }
    int result = GroupTable(borrowed(store)).removeMember(group.id, account.id);
    if (reported(result, "member \"" + names[1] + "\"", io.err) != kExitOk) {
        return kExitFailure;
    }
    io.out << "removed " << account.login << " from " << group.name << "\n";
    return kExitOk;
}

int groupList(CloudStore& store, const std::vector<std::string>& operands, CommandStreams& io) {
    if (!operands.empty()) {
        return kExitUsage;
    }
    std::vector<GroupRow> groups;
    if (reported(GroupTable(borrowed(store)).listAll(groups), "groups", io.err) != kExitOk) {
        return kExitFailure;
    }
    io.out << "id\tname\tkind\towner\tmembers\n";
    for (const GroupRow& group : groups) {
        io.out << group.id << '\t' << group.name << '\t' << group.kind << '\t' << group.ownerName
               << '\t' << group.memberCount << '\n';
    }
    return kExitOk;
}

int groupMembers(CloudStore& store, const std::vector<std::string>& operands, CommandStreams& io) {
    std::vector<std::string> names;
    Values values;
    GroupRow group;
    if (!parseOperands(operands, 1, {}, names, values, io.err)) {
        return kExitUsage;
    }
    if (!findGroup(store, names[0], group, io.err)) {
        return kExitFailure;
    }
    std::vector<tomrel::cloud::GroupMemberRow> members;
    int64_t total = 0;
    PageParam all;
    all.limit = 0;
    all.orders = {{"loginName", "ASC"}};
    int result = GroupTable(borrowed(store)).listMembers(group.id, "", "all", all, members, total);
    if (reported(result, "members", io.err) != kExitOk) {
        return kExitFailure;
    }
    io.out << "login\tdisplay name\trole\n";
    for (const auto& member : members) {
        io.out << member.account.login << '\t' << member.account.displayName << '\t' << member.role
               << '\n';
    }
    return kExitOk;
}

int teamCreate(CloudStore& store, const std::vector<std::string>& operands, CommandStreams& io) {
    std::vector<std::string> names;
    Values values;
    if (!parseOperands(operands, 1, {"--owner", "--description"}, names, values, io.err) ||
        values.count("--owner") == 0) {
        return kExitUsage;
    }
    AccountRecord owner;
    if (!findAccount(store, values["--owner"], owner, io.err)) {
        return kExitFailure;
    }
    TeamSpaceRow team;
    int result = TeamSpaceTable(borrowed(store))
                     .create(names[0], valueOr(values, "--description", ""), owner.id, team);
    if (reported(result, "team space \"" + names[0] + "\"", io.err) != kExitOk) {
        return kExitFailure;
    }
    io.out << "created team space " << team.name << " (id " << team.id << ")\n";
    return kExitOk;
}

int teamAdd(CloudStore& store, const std::vector<std::string>& operands, CommandStreams& io) {
    std::vector<std::string> names;
    Values values;
    if (!parseOperands(operands, 2, {"--team-role", "--role"}, names, values, io.err)) {
        return kExitUsage;
    }
    TeamSpaceRow team;
    AccountRecord account;
    if (!findTeam(store, names[0], team, io.err) ||
        !findAccount(store, names[1], account, io.err)) {
        return kExitFailure;
    }
    std::string teamRole = valueOr(values, "--team-role", tomrel::cloud::kPersonRoleMember);
    std::string role = valueOr(values, "--role", "viewer");
    bool added = false;
    int result =
        TeamSpaceTable(borrowed(store)).setMember(team.id, account.id, teamRole, role, added);
    if (reported(result, "member \"" + names[1] + "\"", io.err) != kExitOk) {
        return kExitFailure;
    }
    io.out << (added ? "added " : "changed ") << account.login << " in " << team.name << " as "
           << teamRole << " (" << role << ")\n";
    return kExitOk;
}

int teamRemove(CloudStore& store, const std::vector<std::string>& operands, CommandStreams& io) {
    std::vector<std::string> names;
    Values values;
    if (!parseOperands(operands, 2, {}, names, values, io.err)) {
        return kExitUsage;
    }
    TeamSpaceRow team;
    AccountRecord account;
    if (!findTeam(store, names[0], team, io.err) ||
        !findAccount(store, names[1], account, io.err)) {
        return kExitFailure;
    }
    int result = TeamSpaceTable(borrowed(store)).removeMember(team.id, account.id);
    if (reported(result, "member \"" + names[1] + "\"", io.err) != kExitOk) {
        return kExitFailure;
    }
    io.out << "removed " << account.login << " from " << team.name << "\n";
    return kExitOk;
}

int teamList(CloudStore& store, const std::vector<std::string>& operands, CommandStreams& io) {
    if (!operands.empty()) {
        return kExitUsage;
    }
    std::vector<TeamSpaceRow> teams;
    if (reported(TeamSpaceTable(borrowed(store)).listAll(teams), "team spaces", io.err) !=
        kExitOk) {
        return kExitFailure;
    }
    io.out << "id\tname\towner\tmembers\n";
    for (const TeamSpaceRow& team : teams) {
        io.out << team.id << '\t' << team.name << '\t' << team.ownerName << '\t' << team.memberCount
               << '\n';
    }
    return kExitOk;
}

int teamMembers(CloudStore& store, const std::vector<std::string>& operands, CommandStreams& io) {
    std::vector<std::string> names;
    Values values;
    TeamSpaceRow team;
    if (!parseOperands(operands, 1, {}, names, values, io.err)) {
        return kExitUsage;
    }
    if (!findTeam(store, names[0], team, io.err)) {
        return kExitFailure;
    }
    std::vector<tomrel::cloud::TeamMemberRow> members;
    if (reported(TeamSpaceTable(borrowed(store)).listMembers(team.id, members), "members",
                 io.err) != kExitOk) {
        return kExitFailure;
    }
    io.out << "login\tdisplay name\tteam role\taccess role\n";
    for (const auto& member : members) {
        io.out << member.login << '\t' << member.displayName << '\t' << member.teamRole << '\t'
               << member.role << '\n';
    }
    return kExitOk;
}

int setContact(CloudStore& store, const std::vector<std::string>& operands, CommandStreams& io) {
    std::vector<std::string> names;
    Values values;
    if (!parseOperands(operands, 1, {"--email", "--department"}, names, values, io.err) ||
        values.empty()) {
        return kExitUsage;
    }
    AccountRecord account;
    if (!findAccount(store, names[0], account, io.err)) {
        return kExitFailure;
    }
    int result = tomrel::cloud::setAccountContact(
        store, account.login, valueOr(values, "--email", account.email),
        valueOr(values, "--department", account.department));
    if (result == tomrel::cloud::kInvalidArgument) {
        io.err << "not a valid e-mail address or department\n";
        return kExitFailure;
    }
    if (reported(result, "account \"" + names[0] + "\"", io.err) != kExitOk) {
        return kExitFailure;
    }
    io.out << "contact of " << account.login << " set\n";
    return kExitOk;
}

}  // namespace

const std::vector<AdminCommand>& directoryCommands() {
    static const std::vector<AdminCommand> commands = {
        {"group-create",
         "group-create NAME --owner LOGIN [--kind private|public] [--description TEXT]",
         groupCreate},
        {"group-add", "group-add GROUP LOGIN [--role member|manager] | group-remove GROUP LOGIN",
         groupAdd},
        {"group-remove", nullptr, groupRemove},
        {"group-list", "group-list | group-members GROUP", groupList},
        {"group-members", nullptr, groupMembers},
        {"team-create", "team-create NAME --owner LOGIN [--description TEXT]", teamCreate},
        {"team-add",
         "team-add TEAM LOGIN [--team-role member|manager] [--role editor|previewer|"
         "uploadAndView|uploader|viewer|lister]",
         teamAdd},
        {"team-remove", "team-remove TEAM LOGIN | team-list | team-members TEAM", teamRemove},
        {"team-list", nullptr, teamList},
        {"team-members", nullptr, teamMembers},
        {"set-contact", "set-contact LOGIN [--email ADDRESS] [--department TEXT]", setContact},
    };
    return commands;
}

}  // namespace cloudadmin
