#pragma once
// st_CommonFileDialogItem: one row of the cloud folder picker's tree, shared (by shared
// pointer) between the data source that made it, the tree node that shows it and the rows
// handed back to the caller. The picker only carries `data`; questions about a row go to
// its `notify` (a row without one cannot be expanded, edited or get a new folder).
#include <memory>
#include <string>

namespace Orvane {

class ICommonFileDialogNotify;

struct st_CommonFileDialogItem {
    std::wstring name;
    std::wstring path;             // the parent's path, "\" and the name
    int32_t type = 1;              // 0 folder, 1 file
    int32_t kind = 0;              // the data source's sub-kind of a folder
    int32_t sourceFlag = 0;
    std::shared_ptr<void> data;    // the data source's own record
    ICommonFileDialogNotify* notify = nullptr;  // not owned
    bool autoExpand = false;
};

}  // namespace Orvane
