#pragma once
// A driver for tests of windows built with the kit: it builds a window from a skin,
// clicks, types, presses keys, sends notifications, fires timers, answers the next modal
// window of a class with a scripted action, dumps a control tree as text and paints a
// window into a picture (a PNG file).
// Use it on the thread that owns the windows. Input goes through the window's messages
// (sent, not posted), so handlers have run when a call returns; messages the handlers
// posted wait for Pump. Inside a scripted modal action do not Pump: the modal loop must
// see its own WM_CLOSE.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/duilib/WindowImplBase.h"

namespace DuiLib {

// A plain window over a skin that records every notification it receives.
class CTestSkinWindow : public WindowImplBase {
public:
    // skin: a file below folder (relative to the instance path) or XML text.
    CTestSkinWindow(const CDuiString& className, const CDuiString& folder, const CDuiString& skin,
                    IDialogBuilderCallback* factory = nullptr);

    const std::vector<TNotifyUI>& Notifications() const { return m_notifications; }
    // Types of the recorded notifications, joined by spaces, optionally only one sender's.
    CDuiString NotificationTypes(LPCTSTR senderName = nullptr) const;
    void ClearNotifications() { m_notifications.clear(); }
    void Notify(TNotifyUI& msg) override;
    bool IsFinalMessageSeen() const { return m_final; }

protected:
    LPCTSTR GetWindowClassName() const override { return m_className; }
    CDuiString GetSkinFolder() override { return m_folder; }
    CDuiString GetSkinFile() override { return m_skin; }
    CControlUI* CreateControl(LPCTSTR className) override;
    void OnFinalMessage(HWND hwnd) override;

private:
    CDuiString m_className;
    CDuiString m_folder;
    CDuiString m_skin;
    IDialogBuilderCallback* m_factory;
    std::vector<TNotifyUI> m_notifications;
    bool m_final = false;
};

class CUITestDriver {
public:
    CUITestDriver();
    // Drops scripted answers that were never used.
    ~CUITestDriver();

    // Creates a visible popup window of the skin; null when its skin does not build.
    std::unique_ptr<CTestSkinWindow> BuildWindow(const CDuiString& skin, const CDuiString& className = L"TestSkinWindow",
                                                 const CDuiString& folder = L"",
                                                 IDialogBuilderCallback* factory = nullptr, HWND owner = nullptr);

    // Handles every message waiting for this thread as a message loop would (pre-message
    // filters first); a WM_QUIT stays queued. Answers how many it handled.
    int Pump();

    static CPaintManagerUI* ManagerOf(HWND hwnd) { return CPaintManagerUI::FromWindow(hwnd); }
    static CControlUI* Find(HWND hwnd, LPCTSTR name);

    // Presses and releases the left button over the middle of the control. False when the
    // control has no manager or a hit test there finds neither it nor one of its children.
    bool Click(CControlUI* control);
    bool Click(HWND hwnd, LPCTSTR name) { return Click(Find(hwnd, name)); }
    static bool ClickAt(HWND hwnd, POINT pt);
    bool DoubleClick(CControlUI* control);
    bool RightClick(CControlUI* control);
    static bool MoveMouse(HWND hwnd, POINT pt);
    bool Hover(CControlUI* control);
    // The mouse leaves the window (the hovered control gets UIEVENT_MOUSELEAVE).
    static void LeaveWindow(HWND hwnd);
    // Turns the wheel over the control: a negative delta scrolls down (one notch is 120).
    bool Wheel(CControlUI* control, int delta);
    // Focuses the control, then one WM_CHAR per character.
    bool Type(CControlUI* control, LPCTSTR text);
    // WM_KEYDOWN and WM_KEYUP to the window, with the modifier keys held meanwhile
    // (UIKEY_SHIFT, UIKEY_CONTROL, UIKEY_ALT).
    void PressKey(HWND hwnd, int virtualKey, WORD modifiers = 0);
    // A notification from the control through its manager, as the control would send it.
    bool SendNotify(CControlUI* control, LPCTSTR type, WPARAM wParam = 0, LPARAM lParam = 0);
    // Delivers a running control timer at once.
    bool FireTimer(CControlUI* control, UINT timerId);
    // Delivers WM_TIMER of a window timer at once.
    void FireWindowTimer(HWND hwnd, UINT_PTR timerId);

    // The next window of that class that runs a modal loop gets the action inside its loop.
    // Answers are used in the order given, each once.
    void AnswerNextModal(const CDuiString& className, CWindowWnd::ModalAction action);
    // Ready actions: click a named control; close with a code; press a key.
    static CWindowWnd::ModalAction ClickControl(const CDuiString& name);
    static CWindowWnd::ModalAction CloseWith(UINT code);
    static CWindowWnd::ModalAction PressKeyIn(int virtualKey);
    int PendingAnswers() const;

    // One line per control: indentation by depth, class, name, text and state.
    static CDuiString DumpTree(CControlUI* root);
    static CDuiString DumpWindow(HWND hwnd);

    // The window as its user sees it (CPaintManagerUI::PaintPicture); null for a window
    // without the kit's manager.
    static std::unique_ptr<CRasterCanvas> Picture(HWND hwnd);
    // Writes that picture as a PNG file at a host path; false when there is no such window
    // or the file cannot be written.
    static bool WritePicture(HWND hwnd, const std::string& pngPath);
    // Paints the window and, when ORVANE_PICTURES names a host folder, writes it there as
    // <name>.png for people to look at; false when it cannot be painted or written.
    static bool PaintPicture(HWND hwnd, const std::string& name);

    // Clicks the named control of a window; false when it is not there or not hit.
    static bool ClickNamed(HWND hwnd, const CDuiString& name);

private:
    static const int kMaxPumped = 100000;
    struct Answer {
        CDuiString className;
        CWindowWnd::ModalAction action;
    };
    struct Answers;
    std::shared_ptr<Answers> m_answers;
};

}  // namespace DuiLib
