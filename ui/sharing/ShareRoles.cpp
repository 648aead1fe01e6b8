#include "ui/sharing/ShareRoles.h"

#include <algorithm>

#include "foundation/LangText.h"

namespace Orvane {
namespace {

struct RoleKey {
    const char* name;
    const wchar_t* key;
};
const RoleKey kRoleKeys[] = {
    {"editor", L"teamSpace_editor"},         {"previewer", L"teamSpace_previewer"},
    {"uploadAndView", L"teamSpace_uploaderandviewer"}, {"uploader", L"teamSpace_uploader"},
    {"viewer", L"teamSpace_viewer"},         {"lister", L"teamSpace_lister"},
};
const char* const kFileRoles[] = {"viewer", "previewer", "lister"};

bool isFileRole(const std::string& name) {
    return std::find(std::begin(kFileRoles), std::end(kFileRoles), name) != std::end(kFileRoles);
}

}  // namespace

std::wstring roleText(const std::string& role) {
    for (const RoleKey& entry : kRoleKeys) {
        if (role == entry.name) return globalLangText().getCommonText(entry.key);
    }
    return std::wstring();
}

std::vector<RoleItem> offeredRoles(const std::vector<SystemRoleNode>& listed, bool isFile) {
    std::vector<std::string> names;
    for (const SystemRoleNode& role : listed) {
        if (!roleText(role.name).empty() && (!isFile || isFileRole(role.name))) names.push_back(role.name);
    }
    if (listed.empty()) names = {"viewer"};
    if (isFile && names.empty()) names.assign(std::begin(kFileRoles), std::end(kFileRoles));
    std::vector<RoleItem> items;
    for (const std::string& name : names) items.push_back(RoleItem{name, roleText(name)});
    return items;
}

int defaultRoleItem(const std::vector<RoleItem>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == "viewer") return static_cast<int>(i);
    }
    return 0;
}

std::string roleAt(const std::vector<RoleItem>& items, int index) {
    if (index < 0 || index >= static_cast<int>(items.size())) return std::string();
    return items[static_cast<size_t>(index)].name;
}

}  // namespace Orvane
