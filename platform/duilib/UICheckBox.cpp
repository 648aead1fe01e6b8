/*
 * Answers to the interface name "CheckBox" and passes other names to the option.
 */
#include "platform/duilib/UICheckBox.h"

#include <cwchar>

namespace DuiLib {

LPVOID CCheckBoxUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"CheckBox") == 0) return this;
    return COptionUI::GetInterface(name);
}

}  // namespace DuiLib
