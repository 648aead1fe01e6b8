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

// The tables take shared stores; the command's store is only borrowed.
std::shared_ptr<CloudStore> borrowed(CloudStore& store) {
    // The deleter does nothing, so the store survives when the last copy of this pointer goes.
    // With the default deleter the first table call would delete an object the command does not
    // own. The pointer must not outlive the store it is made from.
    return std::shared_ptr<CloudStore>(&store, [](CloudStore*) {});
}

// Any result but kOk is reported as a missing account. The message is already on err when this
// returns false, so callers add none and only choose the exit code.
bool findAccount(CloudStore& store, const std::string& login, AccountRecord& account,
                 std::ostream& err) {
    if (store.findAccount(login, account) != tomrel::cloud::kOk) {
        err << "no account \"" << login << "\"\n";
        return false;
    }
    return true;
}

// Has the same parameter shape as findTeam, which lets both be passed as a FindSpace to the shared
// operand readers. The table is a temporary that lives only for the lookup; the row is the
// caller's own.
bool findGroup(CloudStore& store, const std::string& name, GroupRow& group, std::ostream& err) {
    if (GroupTable(borrowed(store)).findByName(name, group) != tomrel::cloud::kOk) {
        err << "no group \"" << name << "\"\n";
        return false;
    }
    return true;
}

// The team space counterpart of findGroup; a change to its signature must be made in findGroup and
// FindSpace too.
bool findTeam(CloudStore& store, const std::string& name, TeamSpaceRow& team, std::ostream& err) {
    if (TeamSpaceTable(borrowed(store)).findByName(name, team) != tomrel::cloud::kOk) {
        err << "no team space \"" << name << "\"\n";
        return false;
    }
    return true;
}

// Exit code of a table call, with the reason on err.
int reported(int result, const std::string& what, std::ostream& err) {
    // Success prints nothing here, because each command writes its own result line on out
    // afterwards.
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
        err << what << ": failed " << codeText(result) << "\n";
    }
    // Every table failure ends in exit code 1, whatever its reason; code 2 is kept for command
    // lines that lack a needed option.
    return kExitFailure;
}

// The name and the owner of "NAME --owner LOGIN [options]"; kExitOk or the exit code.
int readCreateOperands(CloudStore& store, const CommandLine& line, std::string& name,
                       AccountRecord& owner, std::ostream& err) {
    // Tested before any lookup, so a missing option gives exit code 2, while an owner login that
    // is not found gives 1.
    if (!line.has("--owner")) {
        err << "--owner LOGIN is needed\n";
        return kExitUsage;
    }
    if (!findAccount(store, line.value("--owner"), owner, err)) {
        return kExitFailure;
    }
    // The index is not checked here: it relies on both create commands asking for exactly one
    // operand in the command table. The name is set only on success.
    name = line.operands[0];
    return kExitOk;
}

// A lookup that fills the row and returns true, or writes its own message to err and returns
// false. Taking it as a parameter lets group and team commands share the operand readers below.
template <typename Space>
using FindSpace = bool (*)(CloudStore&, const std::string&, Space&, std::ostream&);

// The group or team space and the account named by "SPACE LOGIN [options]".
template <typename Space>
struct MemberOperands {
    // Its id goes to the table call and its name to the success message.
    Space space;
    // The stored record; success messages print its login rather than the typed one.
    AccountRecord account;
    std::string login;  // as typed, for messages
};

// The first lookup that fails ends the reading, so with both an unknown space and an unknown login
// only the space is reported. The login is filled in last, so memberReported may be used only
// after this has returned kExitOk. Both operands must exist, which the minimum of two in the
// command table provides for.
template <typename Space>
int readMemberOperands(CloudStore& store, const CommandLine& line, FindSpace<Space> findSpace,
                       MemberOperands<Space>& found, std::ostream& err) {
    if (!findSpace(store, line.operands[0], found.space, err) ||
        !findAccount(store, line.operands[1], found.account, err)) {
        return kExitFailure;
    }
    found.login = line.operands[1];
    return kExitOk;
}

// Names the member in the failure text: kNoSuchRow for a typed login ann gives: member "ann": not
// found.
template <typename Space>
int memberReported(int result, const MemberOperands<Space>& found, std::ostream& err) {
    return reported(result, "member \"" + found.login + "\"", err);
}

// The group or team space named by the only operand.
template <typename Space>
int readSpaceOperand(CloudStore& store, const CommandLine& line, FindSpace<Space> findSpace,
                     Space& space, std::ostream& err) {
    // The lookup has already written its message when it fails, so only the exit code is left to
    // choose.
    return findSpace(store, line.operands[0], space, err) ? kExitOk : kExitFailure;
}

// Resolves the owner's login to an account first, since the table wants the owner's id, and
// creates the group only when that worked.
int groupCreate(CloudStore& store, const CommandLine& line, CommandStreams& io) {
    std::string name;
    AccountRecord owner;
    // The code is passed on as it is, because it may be the usage code 2 or the failure code 1.
    int code = readCreateOperands(store, line, name, owner, io.err);
    if (code != kExitOk) {
        return code;
    }
    GroupRow group;
    // Without --kind the group is private.
    int result =
        GroupTable(borrowed(store))
            .create(name, line.value("--description"),
                    line.value("--kind", tomrel::cloud::kGroupPrivate), owner.id, group);
    // The typed name leads the message: a taken name Sales gives: group "Sales": the name is
    // taken.
    if (reported(result, "group \"" + name + "\"", io.err) != kExitOk) {
        return kExitFailure;
    }
    // Printed from the row that create was given to fill, so the id and kind are the table's own.
    io.out << "created group " << group.name << " (id " << group.id << ", " << group.kind << ")\n";
    return kExitOk;
}

// Serves both to add a member and to change the role of one already in the group; setMember tells
// through its last argument which of the two it did.
int groupAdd(CloudStore& store, const CommandLine& line, CommandStreams& io) {
    MemberOperands<GroupRow> found;
    int code = readMemberOperands<GroupRow>(store, line, findGroup, found, io.err);
    if (code != kExitOk) {
        return code;
    }
    // Leaving --role out does not mean keeping the present role: member is then asked for, also
    // when the account is already a manager.
    std::string role = line.value("--role", tomrel::cloud::kPersonRoleMember);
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

// Group and account are both looked up before the removal, so a "not found" about the member comes
// from removeMember itself and not from a mistyped name.
int groupRemove(CloudStore& store, const CommandLine& line, CommandStreams& io) {
    MemberOperands<GroupRow> found;
    int code = readMemberOperands<GroupRow>(store, line, findGroup, found, io.err);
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

// Reads all rows before it prints anything, so a failed read leaves out empty instead of showing a
// header with no rows.
int groupList(CloudStore& store, const CommandLine&, CommandStreams& io) {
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

int groupMembers(CloudStore& store, const CommandLine& line, CommandStreams& io) {
    GroupRow group;
    // The lookup turns the typed name into the row whose id listMembers needs.
    int code = readSpaceOperand<GroupRow>(store, line, findGroup, group, io.err);
    if (code != kExitOk) {
        return code;
    }
    std::vector<tomrel::cloud::GroupMemberRow> members;
    int64_t total = 0;
    PageParam all;
    // There is one call and no loop over pages, so the listing relies on limit 0 bringing every
    // member at once.
    all.limit = 0;
    // Sorts by the column that is printed first.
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

// Works as groupCreate does, but a team space has no kind to choose or print.
int teamCreate(CloudStore& store, const CommandLine& line, CommandStreams& io) {
    std::string name;
    AccountRecord owner;
    int code = readCreateOperands(store, line, name, owner, io.err);
    if (code != kExitOk) {
        return code;
    }
    TeamSpaceRow team;
    int result = TeamSpaceTable(borrowed(store))
                     .create(name, line.value("--description"), owner.id, team);
    if (reported(result, "team space \"" + name + "\"", io.err) != kExitOk) {
        return kExitFailure;
    }
    io.out << "created team space " << team.name << " (id " << team.id << ")\n";
    return kExitOk;
}

// A member here has two roles: the one in the team, from --team-role, and the access role, from
// --role. In group-add the option --role means the member's role instead, so the two commands must
// not be read alike.
int teamAdd(CloudStore& store, const CommandLine& line, CommandStreams& io) {
    MemberOperands<TeamSpaceRow> found;
    int code = readMemberOperands<TeamSpaceRow>(store, line, findTeam, found, io.err);
    if (code != kExitOk) {
        return code;
    }
    // Both defaults are sent also for an existing member, so changing one role alone means naming
    // the other again: with only --role editor, a manager is sent as member.
    std::string teamRole = line.value("--team-role", tomrel::cloud::kPersonRoleMember);
    std::string role = line.value("--role", "viewer");
    bool added = false;
    int result = TeamSpaceTable(borrowed(store))
                     .setMember(found.space.id, found.account.id, teamRole, role, added);
    if (memberReported(result, found, io.err) != kExitOk) {
        return kExitFailure;
    }
    // With no options a new member ann of Sales gives: added ann in Sales as member (viewer).
    io.out << (added ? "added " : "changed ") << found.account.login << " in " << found.space.name
           << " as " << teamRole << " (" << role << ")\n";
    return kExitOk;
}

// Takes the same steps as groupRemove on the team space table; only the membership is named in the
// call, by the two ids.
int teamRemove(CloudStore& store, const CommandLine& line, CommandStreams& io) {
    MemberOperands<TeamSpaceRow> found;
    int code = readMemberOperands<TeamSpaceRow>(store, line, findTeam, found, io.err);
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

// Has one column less than the group list, as there is no kind; the header and the row below must
// keep the same order.
int teamList(CloudStore& store, const CommandLine&, CommandStreams& io) {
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

int teamMembers(CloudStore& store, const CommandLine& line, CommandStreams& io) {
    TeamSpaceRow team;
    int code = readSpaceOperand<TeamSpaceRow>(store, line, findTeam, team, io.err);
    if (code != kExitOk) {
        return code;
    }
    std::vector<tomrel::cloud::TeamMemberRow> members;
    // Unlike the group listing this passes no page or sort order, so rows come out in the order
    // the table gives them.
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

// Changes either contact detail or both, by writing the pair each time with the stored value in
// place of an option left out.
int setContact(CloudStore& store, const CommandLine& line, CommandStreams& io) {
    const std::string& login = line.operands[0];
    // Relies on line.values holding only this command's own options; a third option in its table
    // entry would get past this test without either of the two. It comes before the lookup, so the
    // usage code wins over an unknown login.
    if (line.values.empty()) {
        io.err << "--email or --department is needed\n";
        return kExitUsage;
    }
    AccountRecord account;
    if (!findAccount(store, login, account, io.err)) {
        return kExitFailure;
    }
    // The account must be read first, as its record supplies the defaults: with only --department
    // Sales, the stored e-mail address is passed back unchanged.
    int result = tomrel::cloud::setAccountContact(
        store, account.login, line.value("--email", account.email),
        line.value("--department", account.department));
    // Handled ahead of reported, whose text for this code speaks of names, kinds and roles and
    // would mislead here.
    if (result == tomrel::cloud::kInvalidArgument) {
        io.err << "not a valid e-mail address or department\n";
        return kExitFailure;
    }
    if (reported(result, "account \"" + login + "\"", io.err) != kExitOk) {
        return kExitFailure;
    }
    io.out << "contact of " << account.login << " set\n";
    return kExitOk;
}

}  // namespace

// The table that ties each command name to its usage text, operand limits, options and handler.
// Handlers index their operands unchecked, so a lower minimum here needs a matching change in the
// handler.
const std::vector<AdminCommand>& directoryCommands() {
    // Shared by --role of group-add and --team-role of team-add.
    const std::vector<std::string> personRoles = {"member", "manager"};
    // The usage text of team-add spells out the same names, so both must change together; "viewer"
    // must stay, being the default that teamAdd sends.
    const std::vector<std::string> accessRoles = {"editor",   "previewer", "uploadAndView",
                                                  "uploader", "viewer",    "lister"};
    // Built once, on the first call, so the returned reference stays valid afterwards. An entry
    // with nullptr as usage is covered by the text of an entry before it: group-remove appears in
    // the line of group-add, team-list and team-members in that of team-remove. Removing or moving
    // such a line must keep its companions described.
    static const std::vector<AdminCommand> commands = {
        {"group-create",
         "group-create NAME --owner LOGIN [--kind private|public] [--description TEXT]",
         1,
         1,
         {{"--owner", true, {}}, {"--kind", true, {"private", "public"}}, {"--description", true, {}}},
         groupCreate},
        {"group-add", "group-add GROUP LOGIN [--role member|manager] | group-remove GROUP LOGIN",
         2, 2, {{"--role", true, personRoles}}, groupAdd},
        {"group-remove", nullptr, 2, 2, {}, groupRemove},
        {"group-list", "group-list | group-members GROUP", 0, 0, {}, groupList},
        {"group-members", nullptr, 1, 1, {}, groupMembers},
        {"team-create", "team-create NAME --owner LOGIN [--description TEXT]", 1, 1,
         {{"--owner", true, {}}, {"--description", true, {}}}, teamCreate},
        {"team-add",
         "team-add TEAM LOGIN [--team-role member|manager] [--role editor|previewer|"
         "uploadAndView|uploader|viewer|lister]",
         2, 2, {{"--team-role", true, personRoles}, {"--role", true, accessRoles}}, teamAdd},
        {"team-remove", "team-remove TEAM LOGIN | team-list | team-members TEAM", 2, 2, {},
         teamRemove},
        {"team-list", nullptr, 0, 0, {}, teamList},
        {"team-members", nullptr, 1, 1, {}, teamMembers},
        {"set-contact", "set-contact LOGIN [--email ADDRESS] [--department TEXT]", 1, 1,
         {{"--email", true, {}}, {"--department", true, {}}}, setContact},
    };
    return commands;
}

}  // namespace cloudadmin
