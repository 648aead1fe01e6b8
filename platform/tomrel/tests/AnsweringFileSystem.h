/*
 * Lets code that needs a SyncFileSystemMgr run without a real one. The calls here ignore their
 * parameters, do no work and return answer_, so output arguments keep what the caller put in. The
 * code is chosen at construction and constant from then on; a subclass that wants varying answers
 * overrides the call.
 */
#pragma once
// A file-system manager whose every call only answers one fixed code: tests derive from it
// and override the calls their code makes.
#include <list>
#include <map>
#include <string>
#include <vector>

#include "platform/tomrel/SyncFileSystemMgr.h"

namespace tomrel::testing {

class AnsweringFileSystem : public SyncFileSystemMgr {
public:
    // Without an argument the calls answer -1, so one the test did not foresee shows up as an
    // error; 0 makes them succeed without filling anything in.
    explicit AnsweringFileSystem(int answer = -1) : answer_(answer) {}

    int getNodeInfo(const PathRecord&, FILE_DIR_INFO&, int) override { return answer_; }
    int checkNodeExist(const PathRecord&, int) override { return answer_; }
    int getNewName(const PathRecord&, std::wstring&) override { return answer_; }
    int resolveNode(const PathRecord&, const int64_t&, int&) override { return answer_; }
    // With answer 0, a list passed in empty reads as an empty folder, and the total stays the
    // caller's own.
    int listRemote(const PathRecord&, std::list<FILE_DIR_INFO>&, PageParam&, int64_t&) override {
        return answer_;
    }
    int listRemote(const PathRecord&, std::list<FILE_DIR_INFO>&) override { return answer_; }
    int listLocal(const PathRecord&, std::list<FILE_DIR_INFO>&, int) override { return answer_; }
    int createFolder(const PathRecord&, const std::wstring&, FILE_DIR_INFO&, int) override {
        return answer_;
    }
    int createFolderEx(const PathRecord&, const std::wstring&, FILE_DIR_INFO&, int, int,
                       int) override {
        return answer_;
    }
    int renameNode(const PathRecord&, const std::wstring&, int) override { return answer_; }
    int moveNode(const PathRecord&, const PathRecord&, int, int) override { return answer_; }
    int deleteNode(const PathRecord&, int) override { return answer_; }
    int listVersions(const PathRecord&, std::vector<VersionRecord>&, int) override {
        return answer_;
    }
    int searchNodes(const std::string&, std::list<FILE_DIR_INFO>&, PageParam&, int64_t&,
                    std::map<int64_t, std::wstring>*) override {
        return answer_;
    }
    int getPathById(const int64_t&, std::wstring&) override { return answer_; }
    int getFolderPath(const int64_t&, std::list<FILE_DIR_INFO>&) override { return answer_; }
    // The bool is not written, so a caller that reads it must have set it first.
    int hasUploadConflict(const std::list<std::wstring>&, int64_t, bool&) override {
        return answer_;
    }

private:
    const int answer_;
};

}  // namespace tomrel::testing
