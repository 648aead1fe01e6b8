#pragma once
// The add-in's client of the local service for everything but the folder picker: status,
// user, folder paths and folders without sync, the office upload and its task. One
// instance per process; thread-safe, each call one at a time on its own connection
// (ServiceConnection). Failures come back as the failure values below, never as
// exceptions; the input checks that need no service send nothing.
#include <cstdint>
#include <string>

#include "OrvaneThriftService_types.h"
#include "addin/ServiceConnection.h"

namespace Orvane {

class QuillaneThriftClient {
public:
    static QuillaneThriftClient* getInstance();

    // The service's status (0 online); -1 when the call did not get through.
    int32_t getServiceStatus();
    // -1 when the call did not get through.
    int64_t getCurrentUserId();
    // 0 and path replaced by a non-empty answer; -1 with path unchanged.
    int32_t GetPathName(int64_t fileId, std::wstring& path);
    // The new folder; id -1, empty name, zeros when the call did not get through.
    OrvaneThriftService::File_Node createFolderNoSync(int64_t userId, int32_t userType, int64_t parentId,
                                                      const std::wstring& name, int32_t extraType);
    // -1000 for an empty localPath or a negative remoteParentId (nothing sent); -1.
    int32_t uploadOffice(const std::wstring& localPath, int64_t remoteParentId, const std::wstring& group);
    // 0 with the task; -1000 for an empty group (nothing sent); -1 when the answer has no
    // group or the call did not get through.
    int32_t getTask(const std::wstring& group, OrvaneThriftService::TransTask_RootNode& task);
    // The service's answer (-9301: no such task); -1000 for an empty group; -1.
    int32_t isTaskExist(const std::wstring& group);
    // The service's answer; 0 for an empty group (nothing sent); -1.
    int32_t delTask(const std::wstring& group);

    ServiceConnection& connection() { return connection_; }

private:
    QuillaneThriftClient() = default;
    ServiceConnection connection_;
};

// The failure record of the folder calls.
OrvaneThriftService::File_Node failedFileNode();

}  // namespace Orvane
