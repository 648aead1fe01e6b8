/*
 * Decides whether a screen point drags the window. The point is converted to client coordinates
 * and compared with the caption band; then the control under it and its ancestors must all be of a
 * plain kind.
 */
#include "ui/toolkit/CaptionHitTest.h"

#include <algorithm>
#include <cwctype>
#include <iterator>
#include <string>

#include "platform/win32/Messages.h"

namespace Orvane {
namespace {

const wchar_t* const kPlainKinds[] = {
    L"controlui",        L"textui",      L"labelui",       L"containerui",    L"horizontallayoutui",
    L"verticallayoutui", L"tablayoutui", L"childlayoutui", L"dialoglayoutui",
};

bool isPlainKind(const std::wstring& className, bool nameEdits) {
    std::wstring kind = className;
    // The table is in lower case, so "LabelUI" has to become "labelui" to match.
    for (wchar_t& c : kind) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    if (nameEdits && kind == L"cnameeditui") return true;
    return std::any_of(std::begin(kPlainKinds), std::end(kPlainKinds), [&](const wchar_t* k) { return kind == k; });
}

}  // namespace

bool isCaptionChain(DuiLib::CControlUI* control, bool nameEdits) {
    // Without this test a point over no control would skip the loop and count as caption.
    if (control == nullptr) return false;
    for (; control != nullptr; control = control->GetParent()) {
        if (!isPlainKind(control->GetClass(), nameEdits)) return false;
    }
    return true;
}

LRESULT captionHitTest(HWND hwnd, DuiLib::CPaintManagerUI& manager, LPARAM lParam, bool nameEdits) {
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::ScreenToClient(hwnd, &pt);
    RECT client{0, 0, 0, 0};
    ::GetClientRect(hwnd, &client);
    const RECT caption = manager.GetCaptionRect();
    const LONG bottom = caption.bottom == -1 ? client.bottom : caption.bottom;
    // The right value is an inset, not a coordinate: a client width of 400 with left 10 and right
    // 30 accepts x from 10 to 369.
    const bool inBand = pt.x >= client.left + caption.left && pt.x < client.right - caption.right &&
                        pt.y >= caption.top && pt.y < bottom;
    if (inBand && isCaptionChain(manager.FindControl(pt), nameEdits)) return HTCAPTION;
    return HTCLIENT;
}

}  // namespace Orvane
