#pragma once
// What the backup tree's checks mean to the engine, and the name of a new remote backup
// folder. Plain functions over copies; safe from any thread.
#include <functional>
#include <list>
#include <set>
#include <string>
#include <vector>

namespace Orvane {

// One node of the tree in list order: its path ("" the computer, "C:" a drive, "C:\a" a
// folder), whether it has a check box and is checked, and its parent's position (-1 none).
struct BackupTreeCheck {
    std::wstring path;
    bool hasCheck = true;
    bool checked = false;
    int parent = -1;
};

// The include and exclude lists, sorted, without repeats: a checked child of the computer
// is included; a child that differs from its checked (unchecked) parent is excluded
// (included).
void collectBackupSelection(const std::vector<BackupTreeCheck>& nodes, std::list<std::wstring>& include,
                            std::list<std::wstring>& exclude);

// The engine's stored paths in the tree's form: a drive root "C:\" reads "C:".
std::set<std::wstring> treeFormPaths(const std::set<std::wstring>& stored);

// defaultName, or while that is taken the name before its last "(" with "(n)" for
// n = 1, 2, ...
std::wstring uniqueBackupRootName(const std::wstring& defaultName, const std::set<std::wstring>& existing);

// The paths whose children are listed in advance so that the stored selection shows: the
// computer ("") and every existing ancestor, up to the drive, of an existing included path
// and of an existing selectable excluded path; sorted, without repeats.
std::vector<std::wstring> backupPreloadPaths(const std::set<std::wstring>& include,
                                             const std::set<std::wstring>& exclude,
                                             const std::function<bool(const std::wstring&)>& exists,
                                             const std::function<bool(const std::wstring&)>& selectable);

}  // namespace Orvane
