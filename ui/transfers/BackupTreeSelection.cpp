/*
 * Translates between the checks in the backup tree and the path lists of the engine.
 * collectBackupSelection goes from checks to lists by comparing nodes with their parents;
 * treeFormPaths and backupPreloadPaths help in the other direction, when a stored selection has to
 * be shown again. uniqueBackupRootName stands apart and finds a free folder name.
 */
#include "ui/transfers/BackupTreeSelection.h"

#include <algorithm>

#include "foundation/PathUtil.h"

namespace Orvane {

void collectBackupSelection(const std::vector<BackupTreeCheck>& nodes, std::list<std::wstring>& include,
                            std::list<std::wstring>& exclude) {
    for (const BackupTreeCheck& node : nodes) {
        // The bounds check must come before the indexing below; a node without a valid parent,
        // such as the computer itself, adds nothing.
        if (!node.hasCheck || node.parent < 0 || node.parent >= static_cast<int>(nodes.size())) continue;
        const BackupTreeCheck& parent = nodes[node.parent];
        if (!parent.hasCheck) continue;
        // For a checked child of an unchecked computer this and the last test both add the path;
        // the unique call below removes the repeat.
        if (parent.path.empty() && node.checked) include.push_back(node.path);
        if (parent.checked && !node.checked) exclude.push_back(node.path);
        if (!parent.checked && node.checked) include.push_back(node.path);
    }
    for (std::list<std::wstring>* paths : {&include, &exclude}) {
        // unique drops just neighbouring repeats, so the sort has to come first.
        paths->sort();
        paths->unique();
    }
}

std::set<std::wstring> treeFormPaths(const std::set<std::wstring>& stored) {
    std::set<std::wstring> paths;
    for (const std::wstring& path : stored) {
        paths.insert(path.size() == 3 && path[1] == L':' && path[2] == L'\\' ? path.substr(0, 2) : path);
    }
    return paths;
}

std::wstring uniqueBackupRootName(const std::wstring& defaultName, const std::set<std::wstring>& existing) {
    std::wstring name = defaultName;
    for (int n = 1; existing.count(name) != 0; ++n) {
        // Cutting at the last bracket replaces the previous number: with "Backup" and "Backup(1)"
        // taken, the result is "Backup(2)", not "Backup(1)(2)".
        const size_t open = name.rfind(L'(');
        name = (open == std::wstring::npos ? name : name.substr(0, open)) + L"(" + std::to_wstring(n) + L")";
    }
    return name;
}

std::vector<std::wstring> backupPreloadPaths(const std::set<std::wstring>& include,
                                             const std::set<std::wstring>& exclude,
                                             const std::function<bool(const std::wstring&)>& exists,
                                             const std::function<bool(const std::wstring&)>& selectable) {
    std::vector<std::wstring> paths{L""};
    auto addAncestors = [&](const std::wstring& path) {
        // The path itself is not added, since listing its parent is enough to make it appear. A
        // missing ancestor is skipped but the climb goes on.
        for (std::wstring up = getParentPath(path); !up.empty(); up = getParentPath(up)) {
            if (exists(up)) paths.push_back(up);
        }
    };
    for (const std::wstring& path : exclude) {
        if (exists(path) && selectable(path)) addAncestors(path);
    }
    for (const std::wstring& path : include) {
        if (exists(path)) addAncestors(path);
    }
    // Sorting also puts the computer first and a parent ahead of its children, as a prefix sorts
    // before longer strings.
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

}  // namespace Orvane
