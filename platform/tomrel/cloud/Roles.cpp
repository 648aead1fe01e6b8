/*
 * Holds the fixed table that maps access role names to rights words, and answers lookups against
 * it. Names are compared exactly, including case. People's roles are a separate vocabulary:
 * "admin" passes isPersonRole, but accessRoleRights answers -1 for it.
 */
#include "platform/tomrel/cloud/Roles.h"

#include "platform/tomrel/SyncFileSystemMgr.h"

namespace tomrel::cloud {
namespace {

constexpr int kPreview = SyncFileSystemMgr::kRightPreview;
constexpr int kList = SyncFileSystemMgr::kRightList;
constexpr int kDownload = SyncFileSystemMgr::kRightDownload;
constexpr int kUpload = SyncFileSystemMgr::kRightUpload;
constexpr int kEdit = SyncFileSystemMgr::kRightEdit;
constexpr int kDelete = SyncFileSystemMgr::kRightDelete;
constexpr int kLink = SyncFileSystemMgr::kRightLink;

// The pointer refers into the static table and stays valid after the call; null means that no role
// has the name.
const AccessRole* findRole(const std::string& name) {
    for (const AccessRole& role : accessRoles()) {
        if (name == role.name) {
            return &role;
        }
    }
    return nullptr;
}

}  // namespace

// These get external linkage from the extern declarations in the header; a const array is
// otherwise local to its file.
const char kPersonRoleAdmin[] = "admin";
const char kPersonRoleManager[] = "manager";
const char kPersonRoleMember[] = "member";

// The last field of an entry is forFiles. Roles that include upload have it false, since only a
// folder can receive uploads.
const std::vector<AccessRole>& accessRoles() {
    static const std::vector<AccessRole> kRoles = {
        {"editor", "upload, download, preview, list, edit, delete and share links",
         kPreview | kList | kDownload | kUpload | kEdit | kDelete | kLink, false},
        {"previewer", "preview and list", kPreview | kList, true},
        {"uploadAndView", "upload, download, preview and list",
         kPreview | kList | kDownload | kUpload, false},
        {"uploader", "upload and list", kList | kUpload, false},
        {"viewer", "download, preview and list", kPreview | kList | kDownload, true},
        {"lister", "list", kList, true},
    };
    return kRoles;
}

// Callers must test the sign before combining the result with other rights, because -1 is not a
// usable bit mask.
int accessRoleRights(const std::string& name) {
    const AccessRole* role = findRole(name);
    return role != nullptr ? role->rights : -1;
}

bool isAccessRole(const std::string& name) { return findRole(name) != nullptr; }

bool isFileAccessRole(const std::string& name) {
    const AccessRole* role = findRole(name);
    return role != nullptr && role->forFiles;
}

bool isPersonRole(const std::string& name) {
    return name == kPersonRoleAdmin || name == kPersonRoleManager || name == kPersonRoleMember;
}

}  // namespace tomrel::cloud
