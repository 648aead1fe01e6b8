#pragma once
// The system commands of the program's dialogs: a double click on the caption (0xF032)
// never maximises them, and the title bar's close (SC_CLOSE, also Alt+F4) runs the
// dialog's own close. Interface thread only.
#include <functional>

#include "platform/win32/Types.h"

namespace Orvane {

constexpr WPARAM kMaximizeByCaption = 0xF032;

// True when the command was consumed (the caller returns 0 and sets handled); false for
// every other command, which goes on to the window's base.
bool handleDialogSysCommand(WPARAM command, const std::function<void()>& onClose);

}  // namespace Orvane
