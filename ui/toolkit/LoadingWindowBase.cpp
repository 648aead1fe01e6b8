#include "ui/toolkit/LoadingWindowBase.h"

namespace Orvane {

LoadingWindowBase::~LoadingWindowBase() {
    if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
}

bool LoadingWindowBase::createOver(HWND parent) {
    return Create(parent, kClassName, kStyle, kExStyle, 0, 0, 0, 0) != nullptr;
}

void LoadingWindowBase::centre(const RECT* area) {
    if (area) {
        CenterWindow(*area);
    } else {
        CenterWindow();
    }
}

}  // namespace Orvane
