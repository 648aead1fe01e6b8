#pragma once
// A cloud space in memory for the dialog tests: the versions of one file, the rights word
// resolveNode answers and a recorder of deletes, behind a context with a path maker.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/tests/AnsweringFileSystem.h"
#include "platform/tomrel/tests/NullUserContext.h"

namespace Orvane::testing {

class VersionFiles : public tomrel::testing::AnsweringFileSystem {
public:
    int listVersions(const PathRecord& path, std::vector<VersionRecord>& out, int mode) override {
        listedId = path.id;
        listedMode = mode;
        out = versions;
        return 0;
    }
    int resolveNode(const PathRecord&, const int64_t& userId, int& out) override {
        askedUser = userId;
        if (rights) out = *rights;
        return 0;
    }
    int deleteNode(const PathRecord& path, int mode) override {
        deleted.push_back(path.id);
        deleteModes.push_back(mode);
        return deleteAnswer;
    }

    std::vector<VersionRecord> versions;
    std::optional<int> rights;  // unset: resolveNode writes nothing
    int deleteAnswer = 0;
    std::vector<int64_t> deleted;
    std::vector<int> deleteModes;
    int64_t listedId = 0;
    int listedMode = 0;
    int64_t askedUser = 0;
};

class FreshPaths : public PathMgr {
public:
    PathRecord makePath() override { return PathRecord(); }
};

class FakeSpace : public tomrel::testing::NullUserContext {
public:
    SyncFileSystemMgr* getSyncFileSystemMgr() override { return &files; }
    PathMgr* getPathMgr() override { return &paths; }

    VersionFiles files;
    FreshPaths paths;
};

}  // namespace Orvane::testing
