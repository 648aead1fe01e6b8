#pragma once
// The member roles the share window offers for one item and their texts. Each offered
// role is one combo item that carries its role name, so what is sent is always the name
// of the chosen item. Any thread.
#include <string>
#include <vector>

#include "platform/tomrel/TomrelRecords.h"

namespace Orvane {

struct RoleItem {
    std::string name;
    std::wstring text;
};

// The display text of a member role; empty for a role without one.
std::wstring roleText(const std::string& role);
// The roles of the cloud's list that a file ("viewer", "previewer", "lister") or a folder
// (every role with a text) may get, in list order. A file offered none of its three gets
// all three; an empty list offers "viewer".
std::vector<RoleItem> offeredRoles(const std::vector<SystemRoleNode>& listed, bool isFile);
// The position of the "viewer" item; 0 when there is none.
int defaultRoleItem(const std::vector<RoleItem>& items);
// The role of item index; empty for an index outside the items.
std::string roleAt(const std::vector<RoleItem>& items, int index);

}  // namespace Orvane
