#pragma once
// The add-in's client of the local service for the cloud folder picker: listing,
// free names, creating and renaming folders. One instance per process, its own channel
// and mutex (ServiceConnection), so a picker call and an upload call may run at once.
#include <cstdint>
#include <string>
#include <vector>

#include "OrvaneThriftService_types.h"
#include "addin/ServiceConnection.h"

namespace Orvane {

class CommonFileDailogThriftClient {
public:
    static CommonFileDailogThriftClient* getInstance();

    // 0 with the folder's children; -1 when the call did not get through.
    int32_t listRemoteDir(std::vector<OrvaneThriftService::File_Node>& nodes, int64_t fileId, int64_t userId,
                          int32_t userType);
    // The free name; empty when the call did not get through.
    std::wstring getNewName(int64_t userId, int32_t userType, int64_t parentId, const std::wstring& defaultName);
    // The new folder; id -1 and an empty name when the call did not get through.
    OrvaneThriftService::File_Node createFolder(int64_t userId, int32_t userType, int64_t parentId,
                                                const std::wstring& name);
    // The service's answer; -1.
    int32_t renameFolder(int64_t userId, int32_t userType, int64_t fileId, const std::wstring& name);

    ServiceConnection& connection() { return connection_; }

private:
    CommonFileDailogThriftClient() = default;
    ServiceConnection connection_;
};

}  // namespace Orvane
