/*
 * Provides a UserContext for tests, with real member objects behind three of its managers. A test
 * fills the public fields of `files` to script the answers, makes its calls, and then reads back
 * the recorded arguments. The pointers handed out refer to members, so they are valid only as long
 * as the context lives.
 */
#pragma once
// A context whose file-system manager is a scripted folder tree and whose other managers
// answer simply: enough to see which context a call went to and what it passed.
#include <map>
#include <string>

#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/tests/AnsweringFileSystem.h"
#include "platform/tomrel/tests/FixedUserInfoMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "platform/tomrel/tests/NullUserContext.h"

namespace stashwell_test {

class ScriptedFileSystem : public tomrel::testing::AnsweringFileSystem {
public:
    int listRemote(const PathRecord& path, std::list<FILE_DIR_INFO>& nodes, PageParam& page,
                   int64_t& total) override {
        // The requested page is recorded but not applied: the whole folder is returned. The call
        // goes through the overload below, so it counts once in `listings`.
        lastPage = page;
        int result = listRemote(path, nodes);
        // Counts everything in the list, including nodes that were there before the call and the
        // one added by a failing listing.
        total = static_cast<int64_t>(nodes.size());
        return result;
    }
    int listRemote(const PathRecord& path, std::list<FILE_DIR_INFO>& nodes) override {
        ++listings;
        if (failListing) {
            nodes.push_back(FILE_DIR_INFO());  // a half-filled answer
            return -9300;
        }
        // An id without scripted children gets an empty entry from operator[], so it lists as an
        // empty folder with result 0. The nodes carry a name and a parent but no id of their own.
        for (const std::wstring& name : children[path.id]) {
            FILE_DIR_INFO node;
            node.name = name;
            node.parentId = path.id;
            nodes.push_back(node);
        }
        return 0;
    }
    int createFolder(const PathRecord& parent, const std::wstring& name, FILE_DIR_INFO& node,
                     int mode) override {
        // Creating "New" in folder 5 with mode 1 is recorded as "create 5 New 1". Only the latest
        // create or rename is kept.
        lastCall = L"create " + std::to_wstring(parent.id) + L" " + name + L" " +
                   std::to_wstring(mode);
        // The node is filled in even when createAnswer is set to an error.
        node.id = 77;
        node.name = name;
        return createAnswer;
    }
    int renameNode(const PathRecord& path, const std::wstring& name, int mode) override {
        lastCall = L"rename " + std::to_wstring(path.id) + L" " + name + L" " +
                   std::to_wstring(mode);
        // Renames share createAnswer with createFolder, so setting it affects both calls.
        return createAnswer;
    }
    int hasUploadConflict(const std::list<std::wstring>& paths, int64_t folderId,
                          bool& conflict) override {
        conflictPaths = paths;
        conflictFolder = folderId;
        // The scripted answer is stored even when failListing makes the call return an error.
        conflict = conflictAnswer;
        return failListing ? -9300 : 0;
    }

    std::map<int64_t, std::vector<std::wstring>> children;
    bool failListing = false;
    int createAnswer = 0;
    int listings = 0;
    PageParam lastPage;
    std::wstring lastCall;
    std::list<std::wstring> conflictPaths;
    int64_t conflictFolder = -1;
    bool conflictAnswer = false;
};

class PlainPathMgr : public PathMgr {
public:
    PathRecord makePath() override { return PathRecord(); }
};

typedef tomrel::testing::FixedUserInfoMgr FixedUserInfo;

class FakeContext : public tomrel::testing::NullUserContext {
public:
    int64_t getId() const override { return 5; }
    SyncFileSystemMgr* getSyncFileSystemMgr() override { return &files; }
    UserInfoMgr* getUserInfoMgr() override { return &user; }
    PathMgr* getPathMgr() override { return &paths; }

    ScriptedFileSystem files;
    PlainPathMgr paths;
    FixedUserInfo user;
};

}  // namespace stashwell_test
