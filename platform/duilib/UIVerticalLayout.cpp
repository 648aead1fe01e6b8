#include "platform/duilib/UIVerticalLayout.h"

#include <cwchar>

namespace DuiLib {

LPVOID CVerticalLayoutUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"VerticalLayout") == 0) return this;
    return CContainerUI::GetInterface(name);
}

void CVerticalLayoutUI::SetPos(RECT rc, bool needInvalidate) {
    CControlUI::SetPos(rc, needInvalidate);
    LayoutStacked(true);
}

}  // namespace DuiLib
