#pragma once
// Transfer records exchanged with the transfer manager (AsyncTaskMgr), held in shared
// pointers by their users. Plain values: copied member-wise, no thread affinity.
#include <cstdint>
#include <string>

// One completed transfer task.
struct st_AsyncTransCompleteNode {
    std::wstring group;                // the task id
    std::wstring source;
    std::wstring parent;
    std::wstring name;
    int32_t type = 0;                  // direction: 1 upload, 2 download
    int32_t fileType = 0;              // 0 folder, 1 file
    int64_t userId = -1;
    int32_t userType = 0;
    std::wstring userName;
    int64_t size = 0;
    int64_t completeTime = 0;          // seconds since 1970
};
