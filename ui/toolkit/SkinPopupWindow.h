#pragma once
// The base of the light popups the file lists use (the band window and the drag picture):
// a plain kit window with its own paint manager and dialog builder over a skin file of the
// language's skin folder, without caption or frame, and a shadow. The object deletes
// itself when its window is destroyed, so holders keep its handle too and check it with
// IsWindow before using the object (see isAlive). Interface thread only.
#include "platform/duilib/UIDlgBuilder.h"
#include "platform/duilib/UIManager.h"
#include "platform/duilib/UIWindow.h"

namespace Orvane {

class SkinPopupWindow : public DuiLib::CWindowWnd {
public:
    DuiLib::CPaintManagerUI& paintManager() { return m_pm; }
    HWND parentWindow() const { return m_parent; }
    // True while the window of the popup whose handle was hwnd exists (the object too).
    static bool isAlive(HWND hwnd);

protected:
    explicit SkinPopupWindow(const wchar_t* skinFile) : m_skinFile(skinFile) {}
    // Creates the hidden-frame popup over parent; false when no window could be made.
    bool createPopup(HWND parent, const wchar_t* title);
    // Moves (and with size also sizes) the window to a point of the parent's client area.
    void moveToParentPoint(POINT pt, const SIZE* size);

    UINT GetClassStyle() const override { return CS_DBLCLKS; }
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND hwnd) override;

    DuiLib::CDuiString m_skinFile;
    DuiLib::CPaintManagerUI m_pm;
    DuiLib::CDialogBuilder m_builder;
    HWND m_parent = nullptr;
};

}  // namespace Orvane
