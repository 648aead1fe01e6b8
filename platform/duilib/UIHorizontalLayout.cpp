#include "platform/duilib/UIHorizontalLayout.h"

#include <cwchar>

namespace DuiLib {

LPVOID CHorizontalLayoutUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"HorizontalLayout") == 0) return this;
    return CContainerUI::GetInterface(name);
}

void CHorizontalLayoutUI::SetPos(RECT rc, bool needInvalidate) {
    CControlUI::SetPos(rc, needInvalidate);
    LayoutStacked(false);
}

}  // namespace DuiLib
