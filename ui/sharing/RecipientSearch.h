#pragma once
// Finding users and groups by name for the share window's invite area and the link mail
// dialog: a typed list of names is split at "," ";" and their full-width forms, each name
// resolved to exactly one user or group; result rows show a name with its login name and
// a shortened department. The searches call the service and may run on a worker thread.
#include <string>
#include <vector>

#include "foundation/UserRecords.h"

class UserContext;

namespace Orvane {

bool hasRecipientSeparator(const std::wstring& text);
// The names of a typed list; an empty name after the last separator is dropped.
std::vector<std::wstring> splitRecipientTokens(const std::wstring& text);
// The names joined with ";" between each two.
std::wstring joinRecipientTokens(const std::vector<std::wstring>& tokens);

// "{b}{f 13}name{/f}{/b}{f 12}(login){/f}" for a result row.
std::wstring recipientMarkup(const std::string& name, const std::string& login);
// The department path without its first two levels when it has more; "-" when empty.
std::wstring departmentShown(const std::string& path);

// The groups matching the keyword ("private", up to 100, by name).
std::vector<GroupNode> findGroupsNamed(UserContext* context, const std::wstring& keyword);
// The users matching the keyword; flag 1 while typing, 0 otherwise.
std::vector<ShareUserInfo> findUsersNamed(UserContext* context, const std::wstring& keyword, int flag);

// Both of the above for one keyword (users with flag 0).
void findRecipients(UserContext* context, const std::wstring& keyword, std::vector<GroupNode>& groups,
                    std::vector<ShareUserInfo>& users);

struct ResolvedRecipients {
    std::vector<std::wstring> notFound;
    std::vector<ShareUserInfo> users;  // each with the role asked for
    std::vector<GroupNode> groups;     // each group once
};
// Every name must match exactly one group or one user other than the signed-in one.
ResolvedRecipients resolveRecipients(UserContext* context, const std::wstring& text, const std::string& role);

}  // namespace Orvane
