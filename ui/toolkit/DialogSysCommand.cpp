#include "ui/toolkit/DialogSysCommand.h"

#include "platform/win32/Messages.h"

namespace Orvane {

bool handleDialogSysCommand(WPARAM command, const std::function<void()>& onClose) {
    if (command == kMaximizeByCaption) return true;
    if ((command & 0xFFF0) != SC_CLOSE) return false;
    onClose();
    return true;
}

}  // namespace Orvane
