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

// Parses "NAME --owner LOGIN [options]" and finds the owner; kExitOk or the exit code.
int readCreateOperands(CloudStore& store, const std::vector<std::string>& operands,
                       const std::vector<std::string>& offered, std::string& name, Values& values,
                       AccountRecord& owner, std::ostream& err) {
    std::vector<std::string> names;
    if (!parseOperands(operands, 1, offered, names, values, err) || values.count("--owner") == 0) {
        return kExitUsage;
    }
    if (!findAccount(store, values["--owner"], owner, err)) {
        return kExitFailure;
    }
    name = names[0];
    return kExitOk;
}

template <typename Space>
using FindSpace = bool (*)(CloudStore&, const std::string&, Space&, std::ostream&);

// The group or team space and the account named by "SPACE LOGIN [options]".
template <typename Space>
struct MemberOperands {
    Space space;
    AccountRecord account;
    std::string login;  // as typed, for messages
    Values values;
};

template <typename Space>
int readMemberOperands(CloudStore& store, const std::vector<std::string>& operands,
                       const std::vector<std::string>& offered, FindSpace<Space> findSpace,
                       MemberOperands<Space>& found, std::ostream& err) {
    std::vector<std::string> names;
    if (!parseOperands(operands, 2, offered, names, found.values, err)) {
        return kExitUsage;
    }
    if (!findSpace(store, names[0], found.space, err) ||
        !findAccount(store, names[1], found.account, err)) {
        return kExitFailure;
    }
    found.login = names[1];
    return kExitOk;
}

template <typename Space>
int memberReported(int result, const MemberOperands<Space>& found, std::ostream& err) {
    return reported(result, "member \"" + found.login + "\"", err);
}

// The group or team space named by the only operand.
template <typename Space>
int readSpaceOperand(CloudStore& store, const std::vector<std::string>& operands,
                     FindSpace<Space> findSpace, Space& space, std::ostream& err) {
    std::vector<std::string> names;
    Values values;
    if (!parseOperands(operands, 1, {}, names, values, err)) {
        return kExitUsage;
    }
    return findSpace(store, names[0], space, err) ? kExitOk : kExitFailure;
}

int groupCreate(CloudStore& store, const std::vector<std::string>& operands, CommandStreams& io) {
    std::string name;
    Values values;
    AccountRecord owner;
    int code = readCreateOperands(store, operands, {"--owner", "--kind", "--description"}, name,
                                  values, owner, io.err);
    if (code != kExitOk) {
        return code;
    }
    GroupRow group;
    int result =
        GroupTable(borrowed(store))
            .create(name, valueOr(values, "--description", ""),
                    valueOr(values, "--kind", tomrel::cloud::kGroupPrivate), owner.id, group);
    if (reported(result, "group \"" + name + "\"", io.err) != kExitOk) {
        return kExitFailure;
    }
    io.out << "created group " << group.name << " (id " << group.id << ", " << group.kind << ")\n";
    return kExitOk;
}

int groupAdd(CloudStore& store, const std::vector<std::string>& operands, CommandStreams& io) {
    MemberOperands<GroupRow> found;
    int code = readMemberOperands<GroupRow>(store, operands, {"--role"}, findGroup, found, io.err);
    if (code != kExitOk) {
        return code;
    }
    std::string role = valueOr(found.values, "--role", tomrel::cloud::kPersonRoleMember);
    bool added = false;
    int result =
        GroupTable(borrowed(store)).setMember(found.space.id, found.account.id, role, added);
    if (memberReported(result, found, io.err) != kExitOk) {
        return kExitFailure;
    }
    io.out << (added ? "added " : "changed ") << found.account.login << " in " << found.space.name
           << " as " << role << "\n";
    return kExitOk;
}

int groupRemove(CloudStore& store, const std::vector<std::string>& operands, CommandStreams& io) {
    MemberOperands<GroupRow> found;
    int code = readMemberOperands<GroupRow>(store, operands, {}, findGroup, found, io.err);
    if (code != kExitOk) {
        return code;
    }
    int result = GroupTable(borrowed(store)).removeMember(found.space.id, found.account.id);
    if (memberReported(result, found, io.err) != kExitOk) {
        return kExitFailure;
    }
    io.out << "removed " << found.account.login << " from " << found.space.name << "\n";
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
    GroupRow group;
    int code = readSpaceOperand<GroupRow>(store, operands, findGroup, group, io.err);
    if (code != kExitOk) {
        return code;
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
    std::string name;
    Values values;
    AccountRecord owner;
    int code = readCreateOperands(store, operands, {"--owner", "--description"}, name, values,
                                  owner, io.err);
    if (code != kExitOk) {
        return code;
    }
    TeamSpaceRow team;
    int result = TeamSpaceTable(borrowed(store))
                     .create(name, valueOr(values, "--description", ""), owner.id, team);
    if (reported(result, "team space \"" + name + "\"", io.err) != kExitOk) {
        return kExitFailure;
    }
    io.out << "created team space " << team.name << " (id " << team.id << ")\n";
    return kExitOk;
}

int teamAdd(CloudStore& store, const std::vector<std::string>& operands, CommandStreams& io) {
    MemberOperands<TeamSpaceRow> found;
    int code = readMemberOperands<TeamSpaceRow>(store, operands, {"--team-role", "--role"},
                                                findTeam, found, io.err);
    if (code != kExitOk) {
        return code;
    }
    std::string teamRole = valueOr(found.values, "--team-role", tomrel::cloud::kPersonRoleMember);
    std::string role = valueOr(found.values, "--role", "viewer");
    bool added = false;
    int result = TeamSpaceTable(borrowed(store))
                     .setMember(found.space.id, found.account.id, teamRole, role, added);
    if (memberReported(result, found, io.err) != kExitOk) {
        return kExitFailure;
    }
    io.out << (added ? "added " : "changed ") << found.account.login << " in " << found.space.name
           << " as " << teamRole << " (" << role << ")\n";
    return kExitOk;
}

int teamRemove(CloudStore& store, const std::vector<std::string>& operands, CommandStreams& io) {
    MemberOperands<TeamSpaceRow> found;
    int code = readMemberOperands<TeamSpaceRow>(store, operands, {}, findTeam, found, io.err);
    if (code != kExitOk) {
        return code;
    }
    int result = TeamSpaceTable(borrowed(store)).removeMember(found.space.id, found.account.id);
    if (memberReported(result, found, io.err) != kExitOk) {
        return kExitFailure;
    }
    io.out << "removed " << found.account.login << " from " << found.space.name << "\n";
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
    TeamSpaceRow team;
    int code = readSpaceOperand<TeamSpaceRow>(store, operands, findTeam, team, io.err);
    if (code != kExitOk) {
        return code;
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
