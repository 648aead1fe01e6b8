#pragma once
// CNotifyIconUI: the window's icon in the notification area (the win32 tray stand-in).
// It sits in the control tree without room of its own (floating, no size); once it has a
// manager with a window it adds its icon, with "icon" (a picture path) and "tooltip".
// Shell callbacks become the notification "notifyiconevent" from the icon (wParam 1 a
// click, 2 a double click, 3 a balloon click); a right click opens its context menu skin
// ("menuxml", see UIMenu.h) at the mouse. ReInit puts the icon back after the shell lost
// it (a restarted taskbar). Icons are tokens of the picture path (IconPath reads one).
// Interface thread only.
#include "platform/duilib/UIControl.h"
#include "platform/duilib/UIManager.h"
#include "platform/win32/Window.h"

namespace DuiLib {

// The callback message of the icons.
#define WM_DUI_NOTIFYICON (WM_APP + 2)

class CNotifyIconUI : public CControlUI, public IMessageFilterUI {
public:
    static constexpr UINT kIconId = 1;
    enum { kClick = 1, kDoubleClick = 2, kBalloonClick = 3 };

    CNotifyIconUI();
    ~CNotifyIconUI() override;
    LPCTSTR GetClass() const override { return L"NotifyIconUI"; }
    LPVOID GetInterface(LPCTSTR name) override;

    void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;

    // The picture of the icon; the tray follows at once.
    void SetIcon(LPCTSTR path);
    CDuiString GetIcon() const { return m_sIcon; }
    void SetToolTip(LPCTSTR text) override;
    // A balloon over the icon (info kind; warning kind when warn).
    bool ShowBalloon(bool warn, LPCTSTR title, LPCTSTR text);
    // True when the icon is in the tray, putting it back first when it went missing.
    bool ReInit();
    // The picture path behind an icon token; empty for an unknown one.
    static CDuiString IconPath(HICON icon);

    LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    bool Publish(DWORD message, UINT flags);
    void Withdraw();

    CDuiString m_sIcon;
    HWND m_hWnd = nullptr;
    bool m_bAdded = false;
};

}  // namespace DuiLib
