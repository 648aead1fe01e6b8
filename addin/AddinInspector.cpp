/*
 * Answers inspection requests that the host sends to a hidden window in the add-in. The window
 * procedure recognises the registered message, takes lParam as the request and lets answer() write
 * the result into that same struct. The caller therefore has to keep the request alive until the
 * send returns, and reads the outcome from its result field, not from the message's return value.
 */
#include "addin/AddinInspector.h"

#include <fstream>

#include "foundation/StrUtil.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/win32/Messages.h"

namespace Orvane {

namespace {

HWND g_inspector = nullptr;

void answer(AddinInspectRequest& request) {
    if (!::IsWindow(request.window) || DuiLib::CPaintManagerUI::FromWindow(request.window) == nullptr ||
        request.argument == nullptr) {
        request.result = 1;
        return;
    }
    switch (request.kind) {
        case AddinInspectRequest::Tree: {
            std::ofstream out(wideToUtf8(request.argument), std::ios::binary);
            out << wideToUtf8(DuiLib::CUITestDriver::DumpWindow(request.window).str());
            // The stream is tested after the write, so a path that could not be opened also gives
            // 2.
            request.result = out ? 0 : 2;
            return;
        }
        case AddinInspectRequest::Picture:
            request.result =
                DuiLib::CUITestDriver::WritePicture(request.window, wideToUtf8(request.argument)) ? 0 : 2;
            return;
        case AddinInspectRequest::Click:
            request.result = DuiLib::CUITestDriver::ClickNamed(request.window, request.argument) ? 0 : 1;
            return;
        default: request.result = 1;
    }
}

LRESULT inspectorProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    static const UINT inspect = ::RegisterWindowMessageW(kInspectMessageName);
    if (msg == inspect && lParam != 0) {
        answer(*reinterpret_cast<AddinInspectRequest*>(lParam));
        return 0;
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

void AddinInspector::ensureCreated() {
    if (g_inspector && ::IsWindow(g_inspector)) return;
    // The class stays registered after destroy(), so registering it again fails without harm and
    // the result is ignored.
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = inspectorProc;
    windowClass.lpszClassName = kInspectorClassName;
    ::RegisterClassW(&windowClass);
    // Without WS_VISIBLE the window never shows.
    g_inspector = ::CreateWindowExW(0, kInspectorClassName, L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
}

void AddinInspector::destroy() {
    if (g_inspector && ::IsWindow(g_inspector)) ::DestroyWindow(g_inspector);
    g_inspector = nullptr;
}

}  // namespace Orvane
