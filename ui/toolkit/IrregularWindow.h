#pragma once
// CIrregularWindow: a borderless top-level window that shows a PNG picture with per-pixel
// transparency and keeps another window (a UI-kit dialog) glued on top of it. The picture
// gives the shape and the soft edges, the dialog the controls; the dialog's colour-key
// pixels (white by default) let the picture show through. Plain Win32, outside the kit.
// Interface thread only. Deleting the object does not destroy its window; the owner deletes
// it once the window is gone.
#include <string>

#include "platform/win32/Window.h"

namespace Orvane {

class CIrregularWindow {
public:
    static constexpr const wchar_t* kClassName = L"__IrregularWindowClass";

    // With a picture path, registers the class and creates the (still invisible) window.
    // The second argument is not used.
    explicit CIrregularWindow(LPCWSTR picturePath, HINSTANCE unused = nullptr);
    virtual ~CIrregularWindow() = default;
    CIrregularWindow(const CIrregularWindow&) = delete;
    CIrregularWindow& operator=(const CIrregularWindow&) = delete;

    // True when registered now or already registered in this process.
    virtual bool registerClass();
    // Creates and shows the picture window; false when no window results.
    virtual bool createWindow();

    // Binds window once: false when one is already attached or window is no window.
    // Makes it layered, draws the picture and applies the colour key.
    bool attachWindow(HWND window);
    // Draws the picture (path null: the stored one) into the picture window.
    void drawImage(LPCWSTR picturePath);
    // Makes color transparent in the attached window.
    void setColorKey(COLORREF color);
    // Centres the picture window on its owner, or in the work area, kept inside the work
    // area.
    void centerWindow();

    HWND getHWND() const { return m_hWnd; }
    HWND getAttachedHWND() const { return m_hAttached; }
    COLORREF getColorKey() const { return m_colorKey; }

private:
    static LRESULT windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;
    HWND m_hAttached = nullptr;
    COLORREF m_colorKey = 0xFFFFFF;
    std::wstring m_picturePath;
};

}  // namespace Orvane
