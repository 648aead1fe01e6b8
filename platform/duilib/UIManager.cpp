/*
 * Turns the messages of one window into events and notifications for its tree of controls.
 * MessageHandler asks the filters first, then routes to a handler that picks the target by hit
 * test, focus or remembered press and passes it a TEventUI. A control removed through
 * AddDelayedCleanup is forgotten at once but deleted later, normally when the outermost message
 * ends, so handlers may drop controls while events are running. Layout is lazy: UpdateLayout acts
 * on a raised flag or a changed size before hit tests and painting. Init has to run first, as
 * MessageHandler refuses messages without a window.
 */
#include "platform/duilib/UIManager.h"

#include <algorithm>
#include <cwchar>
#include <mutex>

#include "platform/duilib/UIContainer.h"
#include "platform/duilib/UIImageAttributes.h"
#include "platform/duilib/UIImageCache.h"
#include "platform/duilib/UIResourceFile.h"
#include "platform/win32/Time.h"
#include "platform/win32/Timers.h"
#include "platform/win32/Window.h"

namespace DuiLib {

namespace {

// Guards the three settings below. The getters return copies made under the lock, so no caller
// keeps a reference into a string that a setter may replace.
std::mutex g_resourceMutex;
CDuiString g_resourcePath;
CDuiString g_instancePath;
HINSTANCE g_instance = nullptr;

// Managers with a window, so the static TranslateMessage can find the one a message is for.
std::mutex g_managersMutex;
// Not owned: Init adds a manager and its destructor takes it out.
std::vector<CPaintManagerUI*> g_managers;

CControlUI* findFromPoint(CControlUI* control, LPVOID data) {
    return PtInRect(control->GetPos(), *static_cast<LPPOINT>(data)) ? control : nullptr;
}

CControlUI* findByName(CControlUI* control, LPVOID data) {
    return control->GetName() == static_cast<LPCTSTR>(data) ? control : nullptr;
}

// Search state with two modes: with all null, index counts down to the wanted match; with all set,
// index is ignored and every match is gathered.
struct ClassSearch {
    LPCTSTR className;
    int index;
    std::vector<CControlUI*>* all;
};

CControlUI* findByClass(CControlUI* control, LPVOID data) {
    ClassSearch* search = static_cast<ClassSearch*>(data);
    if (std::wcscmp(control->GetClass(), search->className) != 0) return nullptr;
    // Returning null tells the walk to go on, so the whole tree is visited.
    if (search->all != nullptr) {
        search->all->push_back(control);
        return nullptr;
    }
    // The count drops on each match. With index 1 the first match compares 1 with 0 and leaves 0,
    // and the second compares 0 with 0 and is returned. A negative index finds nothing.
    return search->index-- == 0 ? control : nullptr;
}

// Visits every control of the tree, parents before children.
void collect(CControlUI* control, std::vector<CControlUI*>& out) {
    if (control == nullptr) return;
    out.push_back(control);
    // The interface comes back as an untyped pointer, so GetInterface must hand out exactly an
    // IContainerUI pointer for this cast to hold. Null marks a leaf.
    IContainerUI* container = static_cast<IContainerUI*>(control->GetInterface(L"IContainer"));
    if (container == nullptr) return;
    for (int i = 0; i < container->GetCount(); ++i) collect(container->GetItemAt(i), out);
}

// Appends, so the list keeps the order of adding, which is the order notifiers and accelerators
// are called in. Null and duplicates are refused with false.
template <typename T>
bool addUnique(std::vector<T*>& list, T* item) {
    if (item == nullptr || std::find(list.begin(), list.end(), item) != list.end()) return false;
    list.push_back(item);
    return true;
}

template <typename T>
bool removeItem(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace

CPaintManagerUI::CPaintManagerUI() = default;

// Unregisters first, so TranslateMessage and FromWindow stop finding a manager that is being torn
// down. The inner scope releases the mutex before control destructors run, as they could need it
// themselves.
CPaintManagerUI::~CPaintManagerUI() {
    {
        std::lock_guard<std::mutex> lock(g_managersMutex);
        removeItem(g_managers, this);
    }
    RemoveAllTimers();
    m_asyncNotify.clear();
    CControlUI* root = m_pRoot;
    // Cleared before the delete, so code run by the control destructors sees no root instead of a
    // half-destroyed one.
    m_pRoot = nullptr;
    delete root;
    // Comes last, to delete removed controls still waiting for a message to end, including those
    // that the root's destruction may have added.
    ReapDelayed();
}

// Calling it again only changes the handle, since addUnique keeps a single entry per manager.
void CPaintManagerUI::Init(HWND hwnd) {
    m_hWndPaint = hwnd;
    std::lock_guard<std::mutex> lock(g_managersMutex);
    addUnique(g_managers, this);
}

CPaintManagerUI* CPaintManagerUI::FromWindow(HWND hwnd) {
    // Null is refused here because a manager initialised with a null handle would otherwise match.
    if (hwnd == nullptr) return nullptr;
    std::lock_guard<std::mutex> lock(g_managersMutex);
    for (CPaintManagerUI* manager : g_managers) {
        if (manager->m_hWndPaint == hwnd) return manager;
    }
    return nullptr;
}

// Without a window, or when the call fails, the initial size stands in, so a tree can be laid out
// and painted with no window at all.
SIZE CPaintManagerUI::GetClientSize() const {
    RECT rc{0, 0, 0, 0};
    if (m_hWndPaint != nullptr && ::GetClientRect(m_hWndPaint, &rc)) {
        return SIZE{rc.right - rc.left, rc.bottom - rc.top};
    }
    return m_szInitWindowSize;
}

void CPaintManagerUI::SetInitSize(int cx, int cy) {
    m_szInitWindowSize = SIZE{cx, cy};
    // The real window is resized only until a root is attached; later calls just store the size
    // and ask for a new layout.
    if (m_pRoot == nullptr && m_hWndPaint != nullptr) {
        ::SetWindowPos(m_hWndPaint, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    }
    NeedUpdate();
}

HINSTANCE CPaintManagerUI::GetInstance() {
    std::lock_guard<std::mutex> lock(g_resourceMutex);
    // Falls back to the module of the running executable when no instance was set.
    return g_instance != nullptr ? g_instance : reinterpret_cast<HINSTANCE>(::GetModuleHandleW(nullptr));
}

void CPaintManagerUI::SetInstance(HINSTANCE instance) {
    std::lock_guard<std::mutex> lock(g_resourceMutex);
    g_instance = instance;
}

CDuiString CPaintManagerUI::GetInstancePath() {
    std::lock_guard<std::mutex> lock(g_resourceMutex);
    return g_instancePath;
}

void CPaintManagerUI::SetInstancePath(LPCTSTR path) {
    std::lock_guard<std::mutex> lock(g_resourceMutex);
    g_instancePath = path;
}

CDuiString CPaintManagerUI::GetResourcePath() {
    std::lock_guard<std::mutex> lock(g_resourceMutex);
    return g_resourcePath;
}

void CPaintManagerUI::SetResourcePath(LPCTSTR path) {
    std::lock_guard<std::mutex> lock(g_resourceMutex);
    g_resourcePath = path;
    // Callers join file names straight onto the path.
    if (!g_resourcePath.IsEmpty()) {
        // For example, C:\skin gains a closing backslash, while a path that ends in either kind of
        // slash stays as it is. An empty path stays empty, since it has no last character to look
        // at.
        const TCHAR last = g_resourcePath.GetAt(g_resourcePath.GetLength() - 1);
        if (last != L'\\' && last != L'/') g_resourcePath += L'\\';
    }
}

void CPaintManagerUI::SetDefaultFont(LPCTSTR name, int size, bool bold, bool underline, bool italic) {
    m_defaultFont.sFontName = name;
    // A size of zero or less becomes 12, the same rule as in AddFont.
    m_defaultFont.iSize = size > 0 ? size : 12;
    m_defaultFont.bBold = bold;
    m_defaultFont.bUnderline = underline;
    m_defaultFont.bItalic = italic;
    NeedUpdate();
}

// Registers a font under id, replacing an earlier one with that id. A negative id asks for the
// next free index, which lies above every index used so far: after id 5 is added, the next
// automatic one is 6.
HFONT CPaintManagerUI::AddFont(int id, LPCTSTR name, int size, bool bold, bool underline, bool italic) {
    if (id < 0) id = m_nextFontId;
    TFontInfo info;
    info.sFontName = name;
    info.iSize = size > 0 ? size : 12;
    info.bBold = bold;
    info.bUnderline = underline;
    info.bItalic = italic;
    // A font is only its metrics here; the handle is a token naming the index.
    info.hFont = reinterpret_cast<HFONT>(static_cast<intptr_t>(id) + 1);
    m_fonts[id] = info;
    m_nextFontId = std::max(m_nextFontId, id + 1);
    NeedUpdate();
    return info.hFont;
}

HFONT CPaintManagerUI::GetFont(int index) { return GetFontInfo(index)->hFont; }

// Never returns null: an unknown index yields the default font. Map entries do not move, so the
// pointer stays good while other fonts are added, but adding the same id again changes what it
// points to.
TFontInfo* CPaintManagerUI::GetFontInfo(int index) {
    auto it = m_fonts.find(index);
    return it == m_fonts.end() ? &m_defaultFont : &it->second;
}

SIZE CPaintManagerUI::GetTextSize(LPCTSTR text, int font, bool markup) {
    return CTextMetrics::TextSize(text, *GetFontInfo(font), markup, GetFontTable());
}

FontTableUI CPaintManagerUI::GetFontTable() {
    // The table captures this manager, so it must not outlive it. Fonts are looked up at each
    // call, so ones added later are seen too.
    return [this](int index) -> const TFontInfo* { return GetFontInfo(index); };
}

bool CPaintManagerUI::GetImageSize(LPCTSTR image, SIZE& size) const {
    // The size table is asked first with the whole image string. Only when it has no entry is the
    // string parsed for a file name and the picture loaded, which costs far more.
    if (CImageSizes::Get(CDuiString(image), std::string(), size)) return true;
    TImageAttributes attributes;
    if (!ParseImageAttributes(image, attributes)) return false;
    ImagePtr pixels = CImageCache::Load(ResolveResourcePath(attributes.file.str(), GetResourcePath().str()));
    if (pixels == nullptr) return false;
    size = SIZE{pixels->Width(), pixels->Height()};
    return true;
}

void CPaintManagerUI::AddDefaultAttributeList(LPCTSTR controlName, LPCTSTR list) {
    // A null name shares the entry of the empty name; the getter and the remover map it the same
    // way.
    m_defaultAttributes[controlName == nullptr ? L"" : controlName] = list;
}

// The returned text belongs to the stored entry, so it is good only until that list is replaced or
// removed.
LPCTSTR CPaintManagerUI::GetDefaultAttributeList(LPCTSTR controlName) const {
    auto it = m_defaultAttributes.find(controlName == nullptr ? L"" : controlName);
    return it == m_defaultAttributes.end() ? nullptr : it->second.GetData();
}

bool CPaintManagerUI::RemoveDefaultAttributeList(LPCTSTR controlName) {
    return m_defaultAttributes.erase(controlName == nullptr ? L"" : controlName) > 0;
}

// Swaps the tree in a fixed order: the focus is dropped while the old root is still attached, so
// its focused control still gets the kill-focus event, then the remembered targets are cleared,
// then the old root is retired. Attaching the current root again only initialises it anew.
bool CPaintManagerUI::AttachDialog(CControlUI* root) {
    if (root == nullptr) return false;
    SetFocus(nullptr);
    m_pEventKey = m_pEventHover = m_pEventClick = nullptr;
    if (m_pRoot != nullptr && m_pRoot != root) {
        CControlUI* old = m_pRoot;
        m_pRoot = nullptr;
        // Not deleted directly, since this call may come from a handler of a control in the old
        // tree.
        AddDelayedCleanup(old);
    }
    m_pRoot = root;
    m_bUpdateNeeded = true;
    InitControls(root);
    // The window learns that its tree is ready once the creating call has returned.
    SendNotify(root, DUI_MSGTYPE_WINDOWINIT, 0, 0, m_hWndPaint != nullptr);
    return true;
}

bool CPaintManagerUI::InitControls(CControlUI* control, CControlUI* parent) {
    if (control == nullptr) return false;
    // Without an explicit parent the control keeps the one it has.
    control->SetManager(this, parent != nullptr ? parent : control->GetParent(), true);
    return true;
}

// Handles this one control, not its children; AddDelayedCleanup calls it for each member of a
// subtree.
void CPaintManagerUI::ReapObjects(CControlUI* control) {
    if (control == nullptr) return;
    if (control == m_pEventKey) m_pEventKey = nullptr;
    if (control == m_pEventHover) m_pEventHover = nullptr;
    if (control == m_pEventClick) m_pEventClick = nullptr;
    if (control == m_pFocus) m_pFocus = nullptr;
    if (control == m_pRoot) m_pRoot = nullptr;
    KillTimer(control);
    // A queued notification left here would make HandleAsync call OnNotify on a deleted sender.
    m_asyncNotify.erase(std::remove_if(m_asyncNotify.begin(), m_asyncNotify.end(),
                                       [control](const TNotifyUI& msg) { return msg.pSender == control; }),
                        m_asyncNotify.end());
    // AddOptionGroup refuses duplicates, so one removal per group is enough. A group emptied here
    // stays in the map, as erasing it would break this loop, so GetOptionGroup can return an empty
    // array.
    for (auto& group : m_optionGroups) {
        const int at = group.second.Find(control);
        if (at >= 0) group.second.Remove(at);
    }
}

void CPaintManagerUI::AddDelayedCleanup(CControlUI* control) {
    if (control == nullptr) return;
    // Detached at once, so nothing finds it any more; deleted when the message ends.
    control->SetManager(this, nullptr, false);
    ReapObjects(control);
    std::vector<CControlUI*> subtree;
    collect(control, subtree);
    for (CControlUI* c : subtree) ReapObjects(c);
    // The list now owns the control, so a control may be handed over only once. Its children are
    // not listed separately.
    m_delayedCleanup.push_back(control);
    // Inside a handler no message is needed, because MessageHandler reaps at its end. Outside one,
    // the posted message supplies that end; a message already on its way will do as well.
    if (m_hWndPaint != nullptr && m_handlerDepth == 0 && !m_bAsyncPosted) {
        m_bAsyncPosted = ::PostMessageW(m_hWndPaint, WM_DUI_ASYNC, 0, 0) != FALSE;
    }
}

void CPaintManagerUI::ReapDelayed() {
    // A destructor may retire further controls. The swap keeps them out of the vector being
    // walked, and the loop runs again until none are left.
    while (!m_delayedCleanup.empty()) {
        std::vector<CControlUI*> doomed;
        doomed.swap(m_delayedCleanup);
        for (CControlUI* control : doomed) delete control;
    }
}

// Creates the group on first use and returns false when the control is already a member.
bool CPaintManagerUI::AddOptionGroup(LPCTSTR group, CControlUI* control) {
    CStdPtrArray& members = m_optionGroups[group == nullptr ? L"" : group];
    if (members.Find(control) >= 0) return false;
    members.Add(control);
    return true;
}

CStdPtrArray* CPaintManagerUI::GetOptionGroup(LPCTSTR group) {
    auto it = m_optionGroups.find(group == nullptr ? L"" : group);
    return it == m_optionGroups.end() ? nullptr : &it->second;
}

void CPaintManagerUI::RemoveOptionGroup(LPCTSTR group, CControlUI* control) {
    auto it = m_optionGroups.find(group == nullptr ? L"" : group);
    if (it == m_optionGroups.end()) return;
    const int at = it->second.Find(control);
    if (at >= 0) it->second.Remove(at);
    if (it->second.IsEmpty()) m_optionGroups.erase(it);
}

// Moves the focus in two steps, each with an event to the control and then a notification. The old
// control always loses the focus, even when the new one is refused for being hidden, disabled or
// under another manager; then nothing has the focus.
void CPaintManagerUI::SetFocus(CControlUI* control) {
    if (control == m_pFocus) return;
    if (m_pFocus != nullptr) {
        CControlUI* old = m_pFocus;
        // Cleared before the event, so a handler that drops the focus again returns at the first
        // test instead of sending a second kill-focus.
        m_pFocus = nullptr;
        // The sender of this event is the control about to gain the focus, or null, not the one
        // losing it.
        TEventUI event = MakeEvent(UIEVENT_KILLFOCUS, control, 0, 0);
        old->Event(event);
        SendNotify(old, DUI_MSGTYPE_KILLFOCUS);
    }
    if (control != nullptr && control->GetManager() == this && control->IsVisible() && control->IsEnabled()) {
        m_pFocus = control;
        TEventUI event = MakeEvent(UIEVENT_SETFOCUS, control, 0, 0);
        control->Event(event);
        SendNotify(control, DUI_MSGTYPE_SETFOCUS);
    }
}

void CPaintManagerUI::SetFocusNeeded(CControlUI* control) {
    m_bFocusNeeded = false;
    SetFocus(control);
}

bool CPaintManagerUI::SetNextTabControl(bool forward) {
    std::vector<CControlUI*> all;
    collect(m_pRoot, all);
    std::vector<CControlUI*> stops;
    for (CControlUI* c : all) {
        if ((c->GetControlFlags() & UIFLAG_TABSTOP) != 0 && c->IsVisible() && c->IsEnabled()) stops.push_back(c);
    }
    if (stops.empty()) return false;
    // Going backwards is going forwards through the reversed list, so one rule serves both
    // directions.
    if (!forward) std::reverse(stops.begin(), stops.end());
    auto at = std::find(stops.begin(), stops.end(), m_pFocus);
    // Wraps around: with stops A, B and C, forward from C gives A, and backward from A gives C. A
    // focused control that is not a stop leads to the first entry.
    CControlUI* next = (at == stops.end() || at + 1 == stops.end()) ? stops.front() : *(at + 1);
    if (m_pFocus != nullptr) SetFocus(next);
    return true;
}

// Control ids need only be unique per control, as each pair of control and id gets its own window
// timer. Setting a running timer again keeps its window id and restarts it with the new interval.
bool CPaintManagerUI::SetTimer(CControlUI* control, UINT timerId, UINT elapse) {
    if (control == nullptr || m_hWndPaint == nullptr) return false;
    for (TimerInfo& timer : m_timers) {
        if (timer.control == control && timer.localId == timerId) {
            timer.killed = false;
            return ::SetTimer(m_hWndPaint, timer.windowId, elapse, nullptr) != 0;
        }
    }
    const UINT_PTR windowId = m_nextTimerId++;
    // Recorded only after the system accepted the timer, so m_timers holds no entry that was never
    // started.
    if (::SetTimer(m_hWndPaint, windowId, elapse, nullptr) == 0) return false;
    m_timers.push_back(TimerInfo{control, timerId, windowId, false});
    return true;
}

bool CPaintManagerUI::KillTimer(CControlUI* control, UINT timerId) {
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if (it->control == control && it->localId == timerId) {
            if (m_hWndPaint != nullptr) ::KillTimer(m_hWndPaint, it->windowId);
            m_timers.erase(it);
            return true;
        }
    }
    return false;
}

void CPaintManagerUI::KillTimer(CControlUI* control) {
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->control == control) {
            if (m_hWndPaint != nullptr) ::KillTimer(m_hWndPaint, it->windowId);
            // erase returns the next entry, so the iterator moves forward only in the other
            // branch.
            it = m_timers.erase(it);
        } else {
            ++it;
        }
    }
}

void CPaintManagerUI::RemoveAllTimers() {
    for (const TimerInfo& timer : m_timers) {
        if (m_hWndPaint != nullptr) ::KillTimer(m_hWndPaint, timer.windowId);
    }
    m_timers.clear();
}

UINT_PTR CPaintManagerUI::GetTimerWindowId(CControlUI* control, UINT timerId) const {
    for (const TimerInfo& timer : m_timers) {
        if (timer.control == control && timer.localId == timerId) return timer.windowId;
    }
    // Zero cannot be a real id here, as m_nextTimerId starts at 0x1000 and counts up.
    return 0;
}

bool CPaintManagerUI::HasTimer(CControlUI* control, UINT timerId) const {
    for (const TimerInfo& timer : m_timers) {
        if (timer.control == control && timer.localId == timerId) return true;
    }
    return false;
}

void CPaintManagerUI::SetCapture() {
    if (m_hWndPaint != nullptr) ::SetCapture(m_hWndPaint);
    m_bMouseCapture = true;
}

void CPaintManagerUI::ReleaseCapture() {
    // Called only if this manager took the capture, since the system call would also release one
    // held by another window of the thread.
    if (m_bMouseCapture) ::ReleaseCapture();
    m_bMouseCapture = false;
}

// Notifiers are not owned, so one must be removed before it is destroyed.
bool CPaintManagerUI::AddNotifier(INotifyUI* notifier) { return addUnique(m_notifiers, notifier); }

bool CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) { return removeItem(m_notifiers, notifier); }

void CPaintManagerUI::SendNotify(TNotifyUI& msg, bool async) {
    // Stamped now even for a queued message, so it reports the mouse position and time of its
    // cause, not of its delivery.
    msg.ptMouse = m_ptLastMousePos;
    msg.dwTimestamp = ::GetTickCount();
    if (msg.pSender != nullptr && msg.sVirtualWnd.IsEmpty()) msg.sVirtualWnd = msg.pSender->GetVirtualWnd();
    // With no window there is nothing to post to, so an asynchronous request is delivered at once.
    if (async && m_hWndPaint != nullptr) {
        m_asyncNotify.push_back(msg);
        // One posted message serves the whole queue. If posting fails the flag stays false and the
        // next notification tries again.
        if (!m_bAsyncPosted) m_bAsyncPosted = ::PostMessageW(m_hWndPaint, WM_DUI_ASYNC, 0, 0) != FALSE;
        return;
    }
    if (msg.pSender != nullptr) msg.pSender->OnNotify(&msg);
    // A notifier may remove others (or itself) while handling the message.
    const std::vector<INotifyUI*> notifiers = m_notifiers;
    for (INotifyUI* notifier : notifiers) {
        // The copy fixes who is asked, and this test against the live list skips those removed
        // meanwhile. A notifier added during the loop waits for the next message.
        if (std::find(m_notifiers.begin(), m_notifiers.end(), notifier) == m_notifiers.end()) continue;
        notifier->Notify(msg);
    }
}

void CPaintManagerUI::SendNotify(CControlUI* control, LPCTSTR message, WPARAM wParam, LPARAM lParam, bool async) {
    TNotifyUI msg;
    msg.pSender = control;
    msg.sType = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    SendNotify(msg, async);
}

bool CPaintManagerUI::AddPreMessageFilter(IMessageFilterUI* filter) { return m_preMessageFilters.Add(filter); }

bool CPaintManagerUI::RemovePreMessageFilter(IMessageFilterUI* filter) {
    return m_preMessageFilters.Remove(filter);
}

bool CPaintManagerUI::AddMessageFilter(IMessageFilterUI* filter) { return m_messageFilters.Add(filter); }

bool CPaintManagerUI::RemoveMessageFilter(IMessageFilterUI* filter) { return m_messageFilters.Remove(filter); }

bool CPaintManagerUI::AddTranslateAccelerator(ITranslateAccelerator* accelerator) {
    return addUnique(m_accelerators, accelerator);
}

bool CPaintManagerUI::RemoveTranslateAccelerator(ITranslateAccelerator* accelerator) {
    return removeItem(m_accelerators, accelerator);
}

CControlUI* CPaintManagerUI::FindControl(POINT pt) const {
    // A hit test compares stored positions, so a pending layout has to be done first.
    const_cast<CPaintManagerUI*>(this)->UpdateLayout();
    return FindHitControl(pt);
}

// Leaves out the layout step, as HandleMouse has already done it before any hit test.
// UIFIND_TOP_FIRST lets the topmost of overlapping controls win.
CControlUI* CPaintManagerUI::FindHitControl(POINT pt) const {
    if (m_pRoot == nullptr) return nullptr;
    return m_pRoot->FindControl(findFromPoint, &pt, UIFIND_VISIBLE | UIFIND_HITTEST | UIFIND_TOP_FIRST);
}

CControlUI* CPaintManagerUI::FindControl(LPCTSTR name) const { return FindSubControlByName(m_pRoot, name); }

CControlUI* CPaintManagerUI::FindSubControlByPoint(CControlUI* parent, POINT pt) const {
    if (parent == nullptr) parent = m_pRoot;
    if (parent == nullptr) return nullptr;
    const_cast<CPaintManagerUI*>(this)->UpdateLayout();
    return parent->FindControl(findFromPoint, &pt, UIFIND_VISIBLE | UIFIND_HITTEST | UIFIND_TOP_FIRST);
}

CControlUI* CPaintManagerUI::FindSubControlByName(CControlUI* parent, LPCTSTR name) const {
    if (parent == nullptr) parent = m_pRoot;
    if (parent == nullptr || name == nullptr || *name == 0) return nullptr;
    // The cast only fits the untyped callback argument; findByName just reads the text.
    return parent->FindControl(findByName, const_cast<LPTSTR>(name), UIFIND_ALL | UIFIND_ME_FIRST);
}

CControlUI* CPaintManagerUI::FindSubControlByClass(CControlUI* parent, LPCTSTR className, int index) {
    if (parent == nullptr) parent = m_pRoot;
    if (parent == nullptr || className == nullptr) return nullptr;
    ClassSearch search{className, index, nullptr};
    return parent->FindControl(findByClass, &search, UIFIND_ALL | UIFIND_ME_FIRST);
}

CStdPtrArray* CPaintManagerUI::FindSubControlsByClass(CControlUI* parent, LPCTSTR className) {
    // Shared by all managers on a thread: the next call overwrites the result, and the caller must
    // not delete it. It is empty, never null, when nothing matches.
    static thread_local CStdPtrArray found;
    found.Empty();
    if (parent == nullptr) parent = m_pRoot;
    if (parent == nullptr || className == nullptr) return &found;
    std::vector<CControlUI*> all;
    ClassSearch search{className, 0, &all};
    parent->FindControl(findByClass, &search, UIFIND_ALL | UIFIND_ME_FIRST);
    for (CControlUI* c : all) found.Add(c);
    return &found;
}

void CPaintManagerUI::MessageLoop() {
    MSG msg{};
    // Ends on 0, which is WM_QUIT, and also on -1, which reports an error.
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!TranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

bool CPaintManagerUI::TranslateMessage(const LPMSG msg) {
    if (msg == nullptr || msg->hwnd == nullptr) return false;
    std::vector<CPaintManagerUI*> managers;
    {
        std::lock_guard<std::mutex> lock(g_managersMutex);
        // Copied so that accelerators and filters run without the mutex, which Init, FromWindow
        // and the destructor also take.
        managers = g_managers;
    }
    for (CPaintManagerUI* manager : managers) {
        // Only managers of this message's window: they live on this thread.
        if (manager->m_hWndPaint != msg->hwnd) continue;
        // Accelerators come before the filters, in the order added, and the first to answer S_OK
        // consumes the message, so it is neither translated nor dispatched.
        for (ITranslateAccelerator* accelerator : manager->m_accelerators) {
            if (accelerator->TranslateAccelerator(msg) == S_OK) return true;
        }
        LRESULT result = 0;
        if (manager->PreMessageHandler(msg->message, msg->wParam, msg->lParam, result)) return true;
        return false;
    }
    return false;
}

bool CPaintManagerUI::PreMessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    return m_preMessageFilters.Ask(msg, wParam, lParam, result);
}

TEventUI CPaintManagerUI::MakeEvent(int type, CControlUI* sender, WPARAM wParam, LPARAM lParam) const {
    TEventUI event;
    event.Type = type;
    event.pSender = sender;
    event.ptMouse = m_ptLastMousePos;
    event.wKeyState = keyboard::modifierBits();
    event.dwTimestamp = ::GetTickCount();
    event.wParam = wParam;
    event.lParam = lParam;
    return event;
}

LPARAM CPaintManagerUI::PointParam(POINT pt) { return MAKELPARAM(pt.x, pt.y); }

// The filters may answer any message ahead of the kit, and then their result stands. A message
// handled by the switch gets result 0; for the rest, false leaves the answer to the caller.
bool CPaintManagerUI::MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (m_hWndPaint == nullptr) return false;
    // Counts nested calls, since a handler can cause another message to be handled before it
    // returns. The destructor lowers the count on every way out, including the early return for
    // filters.
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(m_handlerDepth);

    if (m_messageFilters.Ask(msg, wParam, lParam, result)) return true;

    bool handled = false;
    switch (msg) {
    case WM_DUI_ASYNC:
        HandleAsync();
        handled = true;
        break;
    case WM_PAINT:
        Paint();
        handled = true;
        break;
    case WM_SIZE:
        if (m_pFocus != nullptr) {
            TEventUI event = MakeEvent(UIEVENT_WINDOWSIZE, m_pFocus, wParam, lParam);
            m_pFocus->Event(event);
        }
        // The message stays unhandled, so the window's own processing of the size still takes
        // place.
        NeedUpdate();
        break;
    case WM_TIMER:
        handled = HandleTimer(wParam);
        break;
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
        handled = HandleMouse(msg, wParam, lParam);
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        handled = HandleKey(msg, wParam, lParam);
        break;
    default:
        break;
    }
    if (handled) result = 0;
    // Only the outermost call deletes, because outer handlers of a nested call may still hold
    // pointers to the removed controls.
    if (m_handlerDepth == 1) ReapDelayed();
    return handled;
}

bool CPaintManagerUI::HandleMouse(UINT msg, WPARAM wParam, LPARAM lParam) {
    UpdateLayout();
    // These macros keep the sign, which matters while the mouse is captured and may lie left of or
    // above the window.
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Ends the hover and returns before the position is stored, as this message carries none.
    if (msg == WM_MOUSELEAVE) {
        if (m_pEventHover != nullptr) {
            CControlUI* hover = m_pEventHover;
            m_pEventHover = nullptr;
            TEventUI event = MakeEvent(UIEVENT_MOUSELEAVE, hover, wParam, lParam);
            hover->Event(event);
        }
        return false;
    }
    if (msg == WM_MOUSEWHEEL || msg == WM_CONTEXTMENU) {
        // These carry screen coordinates.
        if (!(pt.x == -1 && pt.y == -1)) ::ScreenToClient(m_hWndPaint, &pt);
    }
    m_ptLastMousePos = pt;
    if (msg == WM_MOUSEMOVE) {
        HandleMouseMove(pt, wParam, lParam);
        return true;
    }
    if (msg == WM_LBUTTONUP || msg == WM_RBUTTONUP) {
        if (msg == WM_LBUTTONUP) ReleaseCapture();
        // The release goes to the control that was pressed, wherever the pointer is now, so a drag
        // that ends outside it is still finished.
        CControlUI* target = m_pEventClick;
        if (target == nullptr) return false;
        if (msg == WM_LBUTTONUP) m_pEventClick = nullptr;
        TEventUI event = MakeEvent(msg == WM_LBUTTONUP ? UIEVENT_BUTTONUP : UIEVENT_RBUTTONUP, target, wParam, lParam);
        target->Event(event);
        return true;
    }
    CControlUI* control = FindHitControl(pt);
    if (control == nullptr || control->GetManager() != this) return false;
    int type = UIEVENT_BUTTONDOWN;
    switch (msg) {
    case WM_LBUTTONDOWN:
        // Remembered so that moves and the release go to this control. The capture taken below
        // keeps those messages coming when the pointer leaves the window.
        m_pEventClick = control;
        control->SetFocus();
        SetCapture();
        break;
    case WM_LBUTTONDBLCLK:
        m_pEventClick = control;
        SetCapture();
        type = UIEVENT_DBLCLICK;
        break;
    case WM_RBUTTONDOWN:
        control->SetFocus();
        m_pEventClick = control;
        type = UIEVENT_RBUTTONDOWN;
        break;
    case WM_CONTEXTMENU:
        type = UIEVENT_CONTEXTMENU;
        break;
    case WM_MOUSEWHEEL: {
        type = UIEVENT_SCROLLWHEEL;
        // The upper word must be read as signed: 0xFF88 is -120 and gives code 1, while 120 gives
        // code 0. Only the direction is passed on, not the distance.
        const short delta = static_cast<short>(HIWORD(wParam));
        // Down the content for a negative delta, as on Windows (SB_LINEDOWN = 1).
        wParam = MAKEWPARAM(delta < 0 ? 1 : 0, 0);
        lParam = 0;
        break;
    }
    default:
        return false;
    }
    TEventUI event = MakeEvent(type, control, wParam, lParam);
    // Set again because a message handled during the focus change could have altered the stored
    // position.
    event.ptMouse = pt;
    control->Event(event);
    return true;
}

// Keeps the hover in step with the pointer, sending the leave event to the old control before the
// enter event to the new one, and then reports the move.
void CPaintManagerUI::HandleMouseMove(POINT pt, WPARAM wParam, LPARAM lParam) {
    CControlUI* control = FindHitControl(pt);
    if (control != nullptr && control->GetManager() != this) control = nullptr;
    if (control != m_pEventHover) {
        if (m_pEventHover != nullptr) {
            CControlUI* old = m_pEventHover;
            // Cleared before the event, so nothing run by the handler sees the old control as
            // still hovered.
            m_pEventHover = nullptr;
            TEventUI leave = MakeEvent(UIEVENT_MOUSELEAVE, old, wParam, lParam);
            old->Event(leave);
        }
        m_pEventHover = control;
        if (control != nullptr) {
            TEventUI enter = MakeEvent(UIEVENT_MOUSEENTER, control, wParam, lParam);
            control->Event(enter);
        }
    }
    // A pressed control receives all moves: dragging from A over B makes B the hovered control,
    // but A gets the move event.
    CControlUI* target = m_pEventClick != nullptr ? m_pEventClick : m_pEventHover;
    if (target != nullptr) {
        TEventUI move = MakeEvent(UIEVENT_MOUSEMOVE, target, wParam, lParam);
        target->Event(move);
    }
}

bool CPaintManagerUI::HandleKey(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Tab moves the focus when nothing is focused or the focused control is a tab stop. Any other
    // focused control receives Tab as an ordinary key.
    if (msg == WM_KEYDOWN && wParam == VK_TAB && (m_pFocus == nullptr || (m_pFocus->GetControlFlags() & UIFLAG_TABSTOP) != 0)) {
        SetNextTabControl(!keyboard::isKeyDown(VK_SHIFT));
        return true;
    }
    if (msg == WM_KEYUP) {
        // The release goes to the control that got the key press, even if the press moved the
        // focus elsewhere. With no remembered press it is not handled.
        CControlUI* target = m_pEventKey;
        if (target == nullptr) return false;
        m_pEventKey = nullptr;
        TEventUI event = MakeEvent(UIEVENT_KEYUP, target, wParam, lParam);
        event.chKey = static_cast<TCHAR>(wParam);
        target->Event(event);
        return true;
    }
    if (m_pFocus == nullptr) return false;
    CControlUI* target = m_pFocus;
    if (msg == WM_KEYDOWN) m_pEventKey = target;
    TEventUI event = MakeEvent(msg == WM_KEYDOWN ? UIEVENT_KEYDOWN : UIEVENT_CHAR, target, wParam, lParam);
    // Holds a virtual-key code for key messages but a character for WM_CHAR.
    event.chKey = static_cast<TCHAR>(wParam);
    target->Event(event);
    return true;
}

bool CPaintManagerUI::HandleTimer(WPARAM wParam) {
    for (const TimerInfo& timer : m_timers) {
        if (timer.windowId != wParam || timer.killed) continue;
        CControlUI* control = timer.control;
        TEventUI event = MakeEvent(UIEVENT_TIMER, control, timer.localId, 0);
        control->Event(event);
        // Leaves the loop straight after the event, because the handler may set or kill timers and
        // so invalidate the loop's position in m_timers.
        return true;
    }
    return false;
}

void CPaintManagerUI::HandleAsync() {
    // Lowered before delivery, so a notification queued by a handler posts a new message. The swap
    // below leaves that one for the next round and keeps the walked vector unchanged.
    m_bAsyncPosted = false;
    std::vector<TNotifyUI> pending;
    pending.swap(m_asyncNotify);
    for (TNotifyUI& msg : pending) {
        if (msg.pSender != nullptr) msg.pSender->OnNotify(&msg);
        const std::vector<INotifyUI*> notifiers = m_notifiers;
        for (INotifyUI* notifier : notifiers) {
            if (std::find(m_notifiers.begin(), m_notifiers.end(), notifier) == m_notifiers.end()) continue;
            notifier->Notify(msg);
        }
    }
}

void CPaintManagerUI::Invalidate() {}

void CPaintManagerUI::Invalidate(const RECT&) {}

void CPaintManagerUI::UpdateLayout() {
    if (m_pRoot == nullptr) return;
    const SIZE client = GetClientSize();
    // m_szLaidOut starts as (-1, -1), which no client size equals, so the first call lays out in
    // any case.
    if (!m_bUpdateNeeded && !m_pRoot->IsUpdateNeeded() && client.cx == m_szLaidOut.cx && client.cy == m_szLaidOut.cy) {
        return;
    }
    // Lowered before SetPos, so a NeedUpdate raised during the layout survives for the next call.
    m_bUpdateNeeded = false;
    m_szLaidOut = client;
    m_pRoot->SetPos(MakeRect(0, 0, client.cx, client.cy), false);
}

void CPaintManagerUI::Paint() {
    m_canvas.Clear();
    PaintTo(GetPaintDC());
}

void CPaintManagerUI::PaintTo(HDC dc) {
    UpdateLayout();
    if (m_pRoot == nullptr || dc == nullptr) return;
    // Only a raster canvas needs fonts and an image folder to produce pixels; other canvases skip
    // this step.
    if (auto* raster = dynamic_cast<CRasterCanvas*>(CCanvasUI::FromDC(dc))) {
        raster->SetFontTable(GetFontTable());
        raster->SetImageFolder(GetResourcePath().str());
    }
    const SIZE client = GetClientSize();
    m_pRoot->DoPaint(dc, MakeRect(0, 0, client.cx, client.cy));
}

// Draws the finished window into one canvas and then copies it through the rounded clip into a
// second. Opacity is thus applied once to the whole picture, so overlapping controls do not show
// through each other.
std::unique_ptr<CRasterCanvas> CPaintManagerUI::PaintPicture() {
    const SIZE client = GetClientSize();
    const RECT whole = MakeRect(0, 0, client.cx, client.cy);
    CRasterCanvas content(client.cx, client.cy);
    if (!m_bAlphaBackground) content.FillColor(whole, 0xFFFFFFFF);
    PaintTo(content.Handle());
    auto picture = std::make_unique<CRasterCanvas>(client.cx, client.cy);
    cairo_t* cr = picture->Cairo();
    AddRoundRectPath(cr, 0, 0, client.cx, client.cy, m_szRoundCorner);
    cairo_clip(cr);
    // Completes pending drawing before the surface is read as a source.
    cairo_surface_flush(content.Surface());
    cairo_set_source_surface(cr, content.Surface(), 0, 0);
    // Opacity is limited to 0 to 255 and scaled to 0 to 1: 51 gives 0.2, and 300 counts as 255 and
    // gives 1.
    cairo_paint_with_alpha(cr, std::clamp(m_nOpacity, 0, 255) / 255.0);
    return picture;
}

}  // namespace DuiLib
