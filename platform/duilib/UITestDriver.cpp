/*
 * Drives windows of the kit from test code by building the messages a user's input would cause and
 * handing them to the window directly. Control-based mouse calls pass through target(), which
 * refreshes the layout and hit-tests the middle of the control, and then through deliver(), which
 * offers each message to the pre-message filters before the window. Modal windows are answered by
 * a hook that the constructor installs; it takes scripted actions from a queue shared with the
 * driver under a mutex. Dumps and pictures start from the manager found for a window handle.
 */
#include "platform/duilib/UITestDriver.h"

#include <cstdlib>
#include <mutex>

#include "platform/duilib/UIButton.h"
#include "platform/duilib/UIContainer.h"
#include "platform/duilib/UIOption.h"

namespace DuiLib {

CTestSkinWindow::CTestSkinWindow(const CDuiString& className, const CDuiString& folder, const CDuiString& skin,
                                 IDialogBuilderCallback* factory)
    : m_className(className), m_folder(folder), m_skin(skin), m_factory(factory) {}

void CTestSkinWindow::Notify(TNotifyUI& msg) {
    // Recorded before the base class handles it, so the list keeps arrival order even when
    // handling sends further notifications. The copy holds the raw sender pointer, so filter by
    // sender name only while those controls exist.
    m_notifications.push_back(msg);
    WindowImplBase::Notify(msg);
}

CDuiString CTestSkinWindow::NotificationTypes(LPCTSTR senderName) const {
    CDuiString out;
    for (const TNotifyUI& msg : m_notifications) {
        if (senderName != nullptr && (msg.pSender == nullptr || msg.pSender->GetName() != senderName)) continue;
        if (!out.IsEmpty()) out += L" ";
        out += msg.sType;
    }
    return out;
}

CControlUI* CTestSkinWindow::CreateControl(LPCTSTR className) {
    // The factory is borrowed: this class never frees it, so it must live as long as the window
    // may create controls.
    return m_factory != nullptr ? m_factory->CreateControl(className) : nullptr;
}

void CTestSkinWindow::OnFinalMessage(HWND hwnd) {
    WindowImplBase::OnFinalMessage(hwnd);
    // Set after the base class has finished, so a true flag means its final handling is done too.
    m_final = true;
}

struct CUITestDriver::Answers {
    std::mutex mutex;
    std::vector<Answer> queue;
};

CUITestDriver::CUITestDriver() : m_answers(std::make_shared<Answers>()) {
    // The hook holds only a weak reference, so it does not keep the queue alive; once the driver
    // is gone, lock() gives null and the hook offers no action.
    std::weak_ptr<Answers> weak = m_answers;
    CWindowWnd::SetModalHook([weak](CWindowWnd& window) -> CWindowWnd::ModalAction {
        std::shared_ptr<Answers> answers = weak.lock();
        if (!answers) return nullptr;
        std::lock_guard<std::mutex> lock(answers->mutex);
        const std::wstring className = win32::windowClassName(window.GetHWND());
        // The oldest entry for this class wins, whatever waits before it for other classes: with
        // A, B, A queued, a window of class B takes the second entry and both A entries keep their
        // order.
        for (auto it = answers->queue.begin(); it != answers->queue.end(); ++it) {
            if (it->className.CompareNoCase(className.c_str()) != 0) continue;
            // Copied out before erase destroys the entry. The action is returned rather than run
            // here, so the mutex is free again by the time it runs and the action may itself call
            // AnswerNextModal.
            CWindowWnd::ModalAction action = it->action;
            answers->queue.erase(it);
            return action;
        }
        return nullptr;
    });
}

CUITestDriver::~CUITestDriver() { CWindowWnd::SetModalHook(nullptr); }

std::unique_ptr<CTestSkinWindow> CUITestDriver::BuildWindow(const CDuiString& skin, const CDuiString& className,
                                                            const CDuiString& folder,
                                                            IDialogBuilderCallback* factory, HWND owner) {
    auto window = std::make_unique<CTestSkinWindow>(className, folder, skin, factory);
    if (window->Create(owner, className, WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 0) == nullptr) return nullptr;
    return window;
}

int CUITestDriver::Pump() {
    // As the kit's loops do: the managers' pre-message filters see each message first.
    int handled = 0;
    MSG msg{};
    // The cap ends the loop even when handlers keep posting new messages.
    while (handled < kMaxPumped && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            // PeekMessage has already taken the WM_QUIT off the queue, so it is posted again with
            // its exit code for the loop it was meant for; it is not counted as handled.
            break;
        }
        // A true result means a filter consumed the message, so it is not dispatched, yet it still
        // counts as handled.
        if (!CPaintManagerUI::TranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ++handled;
    }
    return handled;
}

CControlUI* CUITestDriver::Find(HWND hwnd, LPCTSTR name) {
    CPaintManagerUI* manager = ManagerOf(hwnd);
    return manager != nullptr ? manager->FindControl(name) : nullptr;
}

namespace {

// Input goes where a message loop would take it: the pre-message filters, then the window.
void deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Checked for each message, since the one before may have destroyed the window; the rest of a
    // click sequence is then dropped quietly.
    if (!::IsWindow(hwnd)) return;
    MSG msg{};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    if (CPaintManagerUI::TranslateMessage(&msg)) return;
    ::SendMessageW(hwnd, message, wParam, lParam);
}

POINT middleOf(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

// Walks from the hit control up through its parents, so a hit on a label inside a button counts as
// a hit on the button.
bool isInside(CControlUI* hit, CControlUI* control) {
    for (CControlUI* c = hit; c != nullptr; c = c->GetParent()) {
        if (c == control) return true;
    }
    return false;
}

// The window and point where a click on the control lands; false when it cannot.
bool target(CControlUI* control, HWND& hwnd, POINT& pt) {
    if (control == nullptr || control->GetManager() == nullptr) return false;
    CPaintManagerUI* manager = control->GetManager();
    hwnd = manager->GetPaintWindow();
    if (hwnd == nullptr) return false;
    // Positions can be out of date after changes to the tree, so the layout is brought up to date
    // before the middle is computed.
    manager->UpdateLayout();
    pt = middleOf(control->GetPos());
    // Fails when something else lies over the middle of the control, so a test cannot click what a
    // user could not reach.
    return isInside(manager->FindControl(pt), control);
}

// Packs x into the low word and y into the high word, 16 bits each; x = -5 becomes 0xFFFB, which
// reads back as -5 when taken as signed.
LPARAM pointParam(POINT pt) { return MAKELPARAM(pt.x, pt.y); }

}  // namespace

bool CUITestDriver::MoveMouse(HWND hwnd, POINT pt) {
    if (!::IsWindow(hwnd)) return false;
    deliver(hwnd, WM_MOUSEMOVE, 0, pointParam(pt));
    return true;
}

bool CUITestDriver::ClickAt(HWND hwnd, POINT pt) {
    if (!::IsWindow(hwnd)) return false;
    // The move comes first, as with a real mouse, so hover handling has run before the button goes
    // down.
    deliver(hwnd, WM_MOUSEMOVE, 0, pointParam(pt));
    deliver(hwnd, WM_LBUTTONDOWN, UIKEY_LBUTTON, pointParam(pt));
    deliver(hwnd, WM_LBUTTONUP, 0, pointParam(pt));
    return true;
}

bool CUITestDriver::Click(CControlUI* control) {
    HWND hwnd = nullptr;
    POINT pt{0, 0};
    if (!target(control, hwnd, pt)) return false;
    return ClickAt(hwnd, pt);
}

bool CUITestDriver::DoubleClick(CControlUI* control) {
    HWND hwnd = nullptr;
    POINT pt{0, 0};
    if (!target(control, hwnd, pt)) return false;
    ClickAt(hwnd, pt);
    // The first click may already have closed the window. That still counts as success, because
    // the click did land.
    if (!::IsWindow(hwnd)) return true;
    deliver(hwnd, WM_LBUTTONDBLCLK, UIKEY_LBUTTON, pointParam(pt));
    deliver(hwnd, WM_LBUTTONUP, 0, pointParam(pt));
    return true;
}

bool CUITestDriver::RightClick(CControlUI* control) {
    HWND hwnd = nullptr;
    POINT pt{0, 0};
    if (!target(control, hwnd, pt)) return false;
    deliver(hwnd, WM_MOUSEMOVE, 0, pointParam(pt));
    deliver(hwnd, WM_RBUTTONDOWN, UIKEY_RBUTTON, pointParam(pt));
    deliver(hwnd, WM_RBUTTONUP, 0, pointParam(pt));
    // WM_CONTEXTMENU carries screen coordinates, unlike the button messages above, which use
    // client coordinates.
    POINT screen = pt;
    ::ClientToScreen(hwnd, &screen);
    deliver(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), pointParam(screen));
    return true;
}

bool CUITestDriver::Hover(CControlUI* control) {
    HWND hwnd = nullptr;
    POINT pt{0, 0};
    if (!target(control, hwnd, pt)) return false;
    return MoveMouse(hwnd, pt);
}

void CUITestDriver::LeaveWindow(HWND hwnd) { deliver(hwnd, WM_MOUSELEAVE, 0, 0); }

bool CUITestDriver::Wheel(CControlUI* control, int delta) {
    HWND hwnd = nullptr;
    POINT pt{0, 0};
    if (!target(control, hwnd, pt)) return false;
    POINT screen = pt;
    ::ClientToScreen(hwnd, &screen);
    // The delta travels as a signed 16-bit value in the high word, so -120 is sent as 0xFF88 and
    // must fit a short. The point is in screen coordinates, as this message requires.
    deliver(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))), pointParam(screen));
    return true;
}

bool CUITestDriver::Type(CControlUI* control, LPCTSTR text) {
    if (control == nullptr || control->GetManager() == nullptr || text == nullptr) return false;
    CPaintManagerUI* manager = control->GetManager();
    const HWND hwnd = manager->GetPaintWindow();
    if (hwnd == nullptr) return false;
    control->SetFocus();
    // A control may not take the focus; typing would then reach another control, so nothing is
    // sent.
    if (manager->GetFocus() != control) return false;
    // A character may close the window, which ends the typing early; the result is still true.
    for (const TCHAR* p = text; *p != 0 && ::IsWindow(hwnd); ++p) {
        deliver(hwnd, WM_CHAR, static_cast<WPARAM>(*p), 1);
    }
    return true;
}

void CUITestDriver::PressKey(HWND hwnd, int virtualKey, WORD modifiers) {
    const struct {
        WORD bit;
        int key;
    } held[] = {{UIKEY_SHIFT, VK_SHIFT}, {UIKEY_CONTROL, VK_CONTROL}, {UIKEY_ALT, VK_MENU}};
    // Modifiers are set in the keyboard state without key messages of their own: Ctrl+A gives the
    // window only the down and up of A, with VK_CONTROL reading as held. They must be released
    // after the key-up, or later input would still see them held.
    for (const auto& h : held) {
        if ((modifiers & h.bit) != 0) keyboard::setKeyDown(h.key, true);
    }
    deliver(hwnd, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 1);
    deliver(hwnd, WM_KEYUP, static_cast<WPARAM>(virtualKey), 1);
    for (const auto& h : held) {
        if ((modifiers & h.bit) != 0) keyboard::setKeyDown(h.key, false);
    }
}

bool CUITestDriver::SendNotify(CControlUI* control, LPCTSTR type, WPARAM wParam, LPARAM lParam) {
    if (control == nullptr || control->GetManager() == nullptr) return false;
    control->GetManager()->SendNotify(control, type, wParam, lParam);
    return true;
}

bool CUITestDriver::FireTimer(CControlUI* control, UINT timerId) {
    if (control == nullptr || control->GetManager() == nullptr) return false;
    CPaintManagerUI* manager = control->GetManager();
    // The manager runs control timers under window-level ids, so the control's own id is
    // translated first; 0 means that timer is not running.
    const UINT_PTR windowId = manager->GetTimerWindowId(control, timerId);
    if (windowId == 0) return false;
    ::SendMessageW(manager->GetPaintWindow(), WM_TIMER, windowId, 0);
    return true;
}

void CUITestDriver::FireWindowTimer(HWND hwnd, UINT_PTR timerId) { ::SendMessageW(hwnd, WM_TIMER, timerId, 0); }

void CUITestDriver::AnswerNextModal(const CDuiString& className, CWindowWnd::ModalAction action) {
    std::lock_guard<std::mutex> lock(m_answers->mutex);
    m_answers->queue.push_back(Answer{className, std::move(action)});
}

int CUITestDriver::PendingAnswers() const {
    std::lock_guard<std::mutex> lock(m_answers->mutex);
    return static_cast<int>(m_answers->queue.size());
}

CWindowWnd::ModalAction CUITestDriver::ClickControl(const CDuiString& name) {
    // The name is captured by value because the action runs later, when the caller's string may be
    // gone.
    return [name](CWindowWnd& window) {
        CUITestDriver::ClickNamed(window.GetHWND(), name);
    };
}

CWindowWnd::ModalAction CUITestDriver::CloseWith(UINT code) {
    return [code](CWindowWnd& window) { window.Close(code); };
}

CWindowWnd::ModalAction CUITestDriver::PressKeyIn(int virtualKey) {
    return [virtualKey](CWindowWnd& window) {
        // The handle is read once, as the key-down may close the window; deliver() then finds the
        // handle dead and skips the key-up.
        const HWND hwnd = window.GetHWND();
        deliver(hwnd, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 1);
        deliver(hwnd, WM_KEYUP, static_cast<WPARAM>(virtualKey), 1);
    };
}

bool CUITestDriver::ClickNamed(HWND hwnd, const CDuiString& name) {
    HWND where = nullptr;
    POINT pt{0, 0};
    // Find gives null for an unknown name or a window without a manager, and target() turns that
    // into false.
    if (!target(Find(hwnd, name), where, pt)) return false;
    return ClickAt(where, pt);
}

namespace {

// Writes a control before its children, indented two spaces per level. A hidden tab layout named
// pages at depth 1 gives a line such as: TabLayoutUI name="pages" hidden pos=0,0,200,100. Hidden
// controls are listed with their children too.
void dumpControl(CControlUI* control, int depth, CDuiString& out) {
    if (control == nullptr) return;
    CDuiString line;
    for (int i = 0; i < depth; ++i) line += L"  ";
    line += control->GetClass();
    if (!control->GetName().IsEmpty()) line += CDuiString(L" name=\"") + control->GetName() + L"\"";
    if (!control->GetText().IsEmpty()) line += CDuiString(L" text=\"") + control->GetText() + L"\"";
    if (!control->IsVisible()) line += L" hidden";
    if (!control->IsEnabled()) line += L" disabled";
    if (control->IsFocused()) line += L" focused";
    if (COptionUI* option = static_cast<COptionUI*>(control->GetInterface(L"Option"))) {
        if (option->IsSelected()) line += L" selected";
    }
    const RECT& rc = control->GetPos();
    CDuiString pos;
    pos.Format(L" pos=%d,%d,%d,%d", rc.left, rc.top, rc.right, rc.bottom);
    line += pos;
    out += line;
    out += L"\n";
    // GetInterface returns a void pointer, so it must point at the IContainerUI part itself; the
    // cast cannot adjust it. Null marks a control without children.
    IContainerUI* container = static_cast<IContainerUI*>(control->GetInterface(L"IContainer"));
    if (container == nullptr) return;
    for (int i = 0; i < container->GetCount(); ++i) dumpControl(container->GetItemAt(i), depth + 1, out);
}

}  // namespace

CDuiString CUITestDriver::DumpTree(CControlUI* root) {
    CDuiString out;
    // Refreshes the layout so that the dumped positions are current; a tree without a manager is
    // dumped as it stands.
    if (root != nullptr && root->GetManager() != nullptr) root->GetManager()->UpdateLayout();
    dumpControl(root, 0, out);
    return out;
}

CDuiString CUITestDriver::DumpWindow(HWND hwnd) {
    CPaintManagerUI* manager = ManagerOf(hwnd);
    return manager != nullptr ? DumpTree(manager->GetRoot()) : CDuiString();
}

std::unique_ptr<CRasterCanvas> CUITestDriver::Picture(HWND hwnd) {
    CPaintManagerUI* manager = ManagerOf(hwnd);
    return manager != nullptr ? manager->PaintPicture() : nullptr;
}

bool CUITestDriver::WritePicture(HWND hwnd, const std::string& pngPath) {
    std::unique_ptr<CRasterCanvas> picture = Picture(hwnd);
    return picture != nullptr && picture->WritePng(pngPath);
}

bool CUITestDriver::PaintPicture(HWND hwnd, const std::string& name) {
    const char* folder = std::getenv("ORVANE_PICTURES");
    // Without a folder the window is still painted and the result checked, so a test covers
    // painting even when it writes no file.
    if (folder == nullptr || *folder == '\0') return Picture(hwnd) != nullptr;
    return WritePicture(hwnd, std::string(folder) + "/" + name + ".png");
}

}  // namespace DuiLib
