#pragma once
// CPaintManagerUI: the per-window heart of the kit. It holds the window's control tree,
// turns window messages into control events (mouse, keys, focus, timers), sends
// notifications to its notifiers, runs message filters, keeps fonts, default attributes,
// option groups and a recording canvas for paint calls. One manager per window; it is
// used on the window's thread only, except the static resource settings, which are
// process-wide and set before windows are built.
#include <map>
#include <memory>
#include <vector>

#include "platform/duilib/UIControl.h"
#include "platform/duilib/UIMessageFilterList.h"
#include "platform/duilib/UIRasterCanvas.h"
#include "platform/win32/Messages.h"

namespace DuiLib {

class INotifyUI {
public:
    virtual ~INotifyUI() = default;
    virtual void Notify(TNotifyUI& msg) = 0;
};

class ITranslateAccelerator {
public:
    virtual ~ITranslateAccelerator() = default;
    virtual LRESULT TranslateAccelerator(MSG* msg) = 0;
};

// The message the manager posts to itself for asynchronous notifications and delayed
// deletion of removed controls.
#define WM_DUI_ASYNC (WM_APP + 1)

class CPaintManagerUI {
public:
    CPaintManagerUI();
    ~CPaintManagerUI();
    CPaintManagerUI(const CPaintManagerUI&) = delete;
    CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

    void Init(HWND hwnd);
    // The manager of a window of the calling thread, or null.
    static CPaintManagerUI* FromWindow(HWND hwnd);
    HWND GetPaintWindow() const { return m_hWndPaint; }
    // The recording canvas as a device context: paint calls of this window land there.
    HDC GetPaintDC() { return m_canvas.Handle(); }
    CRecordingCanvas& GetCanvas() { return m_canvas; }
    HWND GetTooltipWindow() const { return nullptr; }
    POINT GetMousePos() const { return m_ptLastMousePos; }
    SIZE GetClientSize() const;
    SIZE GetInitSize() const { return m_szInitWindowSize; }
    void SetInitSize(int cx, int cy);
    RECT GetSizeBox() const { return m_rcSizeBox; }
    void SetSizeBox(const RECT& rc) { m_rcSizeBox = rc; }
    RECT GetCaptionRect() const { return m_rcCaption; }
    void SetCaptionRect(const RECT& rc) { m_rcCaption = rc; }
    SIZE GetRoundCorner() const { return m_szRoundCorner; }
    void SetRoundCorner(int cx, int cy) { m_szRoundCorner = SIZE{cx, cy}; }
    SIZE GetMinInfo() const { return m_szMinWindow; }
    void SetMinInfo(int cx, int cy) { m_szMinWindow = SIZE{cx, cy}; }
    SIZE GetMaxInfo() const { return m_szMaxWindow; }
    void SetMaxInfo(int cx, int cy) { m_szMaxWindow = SIZE{cx, cy}; }
    int GetTransparent() const { return m_nOpacity; }
    void SetTransparent(int opacity) { m_nOpacity = opacity; }
    void SetBackgroundTransparent(bool on) { m_bAlphaBackground = on; }
    bool IsBackgroundTransparent() const { return m_bAlphaBackground; }
    void SetShowUpdateRect(bool) {}
    // Window shadow: only remembered (nothing is drawn).
    void SetShadowEnabled(bool on) { m_bShadow = on; }
    bool IsShadowEnabled() const { return m_bShadow; }

    static HINSTANCE GetInstance();
    static void SetInstance(HINSTANCE instance);
    // The install folder ("C:\...\", with the trailing "\"); set by the program.
    static CDuiString GetInstancePath();
    static void SetInstancePath(LPCTSTR path);
    // Skin files are looked up below this Windows path (usually the install folder and the
    // language's skin folder). Process-wide.
    static CDuiString GetResourcePath();
    static void SetResourcePath(LPCTSTR path);

    // Fonts: the skin's <Font> entries by index; an unknown index gives the default font.
    DWORD GetDefaultFontColor() const { return m_dwDefaultFontColor; }
    void SetDefaultFontColor(DWORD color) { m_dwDefaultFontColor = color; }
    DWORD GetDefaultDisabledColor() const { return m_dwDefaultDisabledColor; }
    void SetDefaultDisabledColor(DWORD color) { m_dwDefaultDisabledColor = color; }
    DWORD GetDefaultLinkFontColor() const { return m_dwDefaultLinkFontColor; }
    void SetDefaultLinkFontColor(DWORD color) { m_dwDefaultLinkFontColor = color; }
    DWORD GetDefaultSelectedBkColor() const { return m_dwDefaultSelectedBkColor; }
    void SetDefaultSelectedBkColor(DWORD color) { m_dwDefaultSelectedBkColor = color; }
    TFontInfo* GetDefaultFontInfo() { return &m_defaultFont; }
    void SetDefaultFont(LPCTSTR name, int size, bool bold, bool underline, bool italic);
    DWORD GetCustomFontCount() const { return static_cast<DWORD>(m_fonts.size()); }
    HFONT AddFont(int id, LPCTSTR name, int size, bool bold, bool underline, bool italic);
    HFONT GetFont(int index);
    TFontInfo* GetFontInfo(int index);
    // The size of text in a font of this manager, as CTextMetrics measures it; markup's
    // {f n} are this manager's fonts.
    SIZE GetTextSize(LPCTSTR text, int font, bool markup = false);
    // This manager's fonts by index (the default font for an unknown one).
    FontTableUI GetFontTable();

    // Image size from the table of CImageSizes, else of the image file (a name or the kit's
    // image attributes) below the resource path, through the image cache.
    bool GetImageSize(LPCTSTR image, SIZE& size) const;

    void AddDefaultAttributeList(LPCTSTR controlName, LPCTSTR list);
    LPCTSTR GetDefaultAttributeList(LPCTSTR controlName) const;
    bool RemoveDefaultAttributeList(LPCTSTR controlName);
    void RemoveAllDefaultAttributeList() { m_defaultAttributes.clear(); }

    // Takes ownership of root (deleting an earlier root) and initialises the tree.
    bool AttachDialog(CControlUI* root);
    // Gives control (and its subtree) this manager and initialises it.
    bool InitControls(CControlUI* control, CControlUI* parent = nullptr);
    // Forgets every reference to a control that goes away (focus, hover, timers...).
    void ReapObjects(CControlUI* control);
    // Deletes a removed control once the current message is handled.
    void AddDelayedCleanup(CControlUI* control);

    bool AddOptionGroup(LPCTSTR group, CControlUI* control);
    CStdPtrArray* GetOptionGroup(LPCTSTR group);
    void RemoveOptionGroup(LPCTSTR group, CControlUI* control);
    void RemoveAllOptionGroups() { m_optionGroups.clear(); }

    CControlUI* GetFocus() const { return m_pFocus; }
    void SetFocus(CControlUI* control);
    void SetFocusNeeded(CControlUI* control);
    bool SetNextTabControl(bool forward = true);

    // Control timers, carried by window timers of the paint window; each fires as a
    // UIEVENT_TIMER with wParam = the control's own id.
    bool SetTimer(CControlUI* control, UINT timerId, UINT elapse);
    bool KillTimer(CControlUI* control, UINT timerId);
    void KillTimer(CControlUI* control);
    void RemoveAllTimers();
    bool HasTimer(CControlUI* control, UINT timerId) const;
    // The window timer that carries a control timer; 0 when none runs.
    UINT_PTR GetTimerWindowId(CControlUI* control, UINT timerId) const;

    void SetCapture();
    void ReleaseCapture();
    bool IsCaptured() const { return m_bMouseCapture; }

    bool AddNotifier(INotifyUI* notifier);
    bool RemoveNotifier(INotifyUI* notifier);
    // Synchronous: the control's OnNotify handlers, then every notifier in the order
    // added. Asynchronous: queued and sent when the posted WM_DUI_ASYNC is handled.
    void SendNotify(TNotifyUI& msg, bool async = false);
    void SendNotify(CControlUI* control, LPCTSTR message, WPARAM wParam = 0, LPARAM lParam = 0,
                    bool async = false);

    bool AddPreMessageFilter(IMessageFilterUI* filter);
    bool RemovePreMessageFilter(IMessageFilterUI* filter);
    bool AddMessageFilter(IMessageFilterUI* filter);
    bool RemoveMessageFilter(IMessageFilterUI* filter);
    bool AddTranslateAccelerator(ITranslateAccelerator* accelerator);
    bool RemoveTranslateAccelerator(ITranslateAccelerator* accelerator);

    CControlUI* GetRoot() const { return m_pRoot; }
    CControlUI* FindControl(POINT pt) const;
    CControlUI* FindControl(LPCTSTR name) const;
    CControlUI* FindSubControlByPoint(CControlUI* parent, POINT pt) const;
    CControlUI* FindSubControlByName(CControlUI* parent, LPCTSTR name) const;
    CControlUI* FindSubControlByClass(CControlUI* parent, LPCTSTR className, int index = 0);
    CStdPtrArray* FindSubControlsByClass(CControlUI* parent, LPCTSTR className);

    // The standard loop: GetMessage, TranslateMessage, DispatchMessage until WM_QUIT.
    static void MessageLoop();
    static bool TranslateMessage(const LPMSG msg);

    // Handles a message of the paint window; true with result set when it was handled.
    bool MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool PreMessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

    void Invalidate();
    void Invalidate(const RECT& rc);
    void NeedUpdate() { m_bUpdateNeeded = true; }
    bool IsUpdateNeeded() const { return m_bUpdateNeeded; }
    // Lays the root out over the client area when something changed since the last time.
    void UpdateLayout();
    // Lays out and paints the whole tree into the recording canvas (cleared first).
    void Paint();
    // Lays out and paints the whole tree into any canvas (a raster canvas gets this
    // manager's fonts and the resource path for images).
    void PaintTo(HDC dc);
    // The window as its user sees it: a picture of the client area, opaque white below the
    // controls unless the background is transparent ("bktrans"), the window's opacity
    // ("alpha") applied to every pixel and the round corners ("roundcorner") cut off.
    std::unique_ptr<CRasterCanvas> PaintPicture();

private:
    struct TimerInfo {
        CControlUI* control;
        UINT localId;
        UINT_PTR windowId;
        bool killed;
    };

    CControlUI* FindHitControl(POINT pt) const;
    TEventUI MakeEvent(int type, CControlUI* sender, WPARAM wParam, LPARAM lParam) const;
    bool HandleMouse(UINT msg, WPARAM wParam, LPARAM lParam);
    void HandleMouseMove(POINT pt, WPARAM wParam, LPARAM lParam);
    bool HandleKey(UINT msg, WPARAM wParam, LPARAM lParam);
    bool HandleTimer(WPARAM wParam);
    void HandleAsync();
    void ReapDelayed();
    static LPARAM PointParam(POINT pt);

    HWND m_hWndPaint = nullptr;
    CRecordingCanvas m_canvas;
    CControlUI* m_pRoot = nullptr;
    CControlUI* m_pFocus = nullptr;
    CControlUI* m_pEventHover = nullptr;
    CControlUI* m_pEventClick = nullptr;
    CControlUI* m_pEventKey = nullptr;
    POINT m_ptLastMousePos{-1, -1};
    SIZE m_szMinWindow{0, 0};
    SIZE m_szMaxWindow{0, 0};
    SIZE m_szInitWindowSize{0, 0};
    RECT m_rcSizeBox{0, 0, 0, 0};
    SIZE m_szRoundCorner{0, 0};
    RECT m_rcCaption{0, 0, 0, 0};
    int m_nOpacity = 255;
    bool m_bAlphaBackground = false;
    bool m_bShadow = false;
    bool m_bUpdateNeeded = true;
    bool m_bFocusNeeded = false;
    bool m_bMouseCapture = false;
    bool m_bAsyncPosted = false;
    int m_handlerDepth = 0;
    SIZE m_szLaidOut{-1, -1};

    std::vector<INotifyUI*> m_notifiers;
    CMessageFilterList m_preMessageFilters;
    CMessageFilterList m_messageFilters;
    std::vector<ITranslateAccelerator*> m_accelerators;
    std::vector<TimerInfo> m_timers;
    UINT_PTR m_nextTimerId = 0x1000;
    std::vector<TNotifyUI> m_asyncNotify;
    std::vector<CControlUI*> m_delayedCleanup;
    std::map<std::wstring, CStdPtrArray> m_optionGroups;
    std::map<std::wstring, CDuiString> m_defaultAttributes;

    DWORD m_dwDefaultFontColor = 0xFF000000;
    DWORD m_dwDefaultDisabledColor = 0xFFA7A6AA;
    DWORD m_dwDefaultLinkFontColor = 0xFF0000FF;
    DWORD m_dwDefaultSelectedBkColor = 0xFFBAE4FF;
    TFontInfo m_defaultFont;
    std::map<int, TFontInfo> m_fonts;
    int m_nextFontId = 0;
};

}  // namespace DuiLib
