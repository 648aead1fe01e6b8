#pragma once
// The content of one message box: icon kind and the keys of its caption and text.
#include <string>

namespace Orvane {

struct NoticeParam {
    // Icon kinds.
    enum Kind { Success = 0, Information = 1, Confirmation = 2, Warning = 3, Failure = 4 };

    int type = Information;
    std::wstring title;  // key in "MSGTITLE"
    std::wstring text;   // key in "MSGDESC"
};

}  // namespace Orvane
