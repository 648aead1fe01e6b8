// orvane-notify CODE [P0 ... P6]: sends one NotifyCommand to the running Orvane Desk
// through its published main window ("hWnd"), the path other processes of the same user
// take. Exit codes: 0 delivered, 1 no running instance answers, 2 usage.
#include <iostream>
#include <string>
#include <vector>

#include "foundation/RegistryValues.h"
#include "platform/tomrel/CommandBlock.h"
#include "platform/win32/LastError.h"
#include "platform/win32/RemoteWindows.h"
#include "platform/win32/Unicode.h"

namespace {

bool parseCode(const char* text, int& code) {
    try {
        size_t used = 0;
        long value = std::stol(text, &used);
        if (text[used] != '\0' || value < 0 || value > 0x7FFFFFFF) return false;
        code = static_cast<int>(value);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    int code = 0;
    if (argc < 2 || argc > 9 || !parseCode(argv[1], code)) {
        std::cerr << "usage: orvane-notify CODE [P0 ... P6]\n";
        return 2;
    }
    std::wstring slots[7];
    for (int i = 2; i < argc; ++i) slots[i - 2] = win32::fromUtf8(argv[i]);
    NotifyCommand command(code, slots[0], slots[1], slots[2], slots[3], slots[4], slots[5], slots[6]);
    std::vector<char16_t> block = encodeCommandBlock(command);
    COPYDATASTRUCT data;
    data.dwData = static_cast<ULONG_PTR>(code);
    data.cbData = static_cast<DWORD>(block.size() * sizeof(char16_t));
    data.lpData = block.data();
    DWORD window = 0;
    LRESULT result = 0;
    if (readRegNumber(SettingKey, L"hWnd", window) != 0 || window == 0 ||
        !win32::copyDataToPublishedWindow(window, data, &result)) {
        std::cerr << "orvane-notify: no running Orvane Desk answers (error " << GetLastError() << ")\n";
        return 1;
    }
    return 0;
}
