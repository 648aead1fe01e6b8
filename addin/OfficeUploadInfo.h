#pragma once
// The upload request of one press of the button, shared by the add-in object, the folder
// window (which fills it) and the progress window (which reads it).
#include <cstdint>
#include <string>

namespace Orvane {

struct OfficeUploadInfo {
    int64_t parentId = -1;    // below 0: only the path is known
    std::wstring parentPath;  // "\" separated, as the user sees it
    int32_t mode = -1;        // the kind of the folder chosen in the picker
};

}  // namespace Orvane
