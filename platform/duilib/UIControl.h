#pragma once
// CControlUI: the base of every control of the kit. A control has a name, text, state,
// attributes and a rectangle computed by its container's layout; it receives TEventUI
// events from its paint manager and reports to the window through notifications.
// Interface thread only: a control belongs to the thread of its window.
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/duilib/UIDefine.h"
#include "platform/duilib/UIServices.h"

namespace DuiLib {

class CPaintManagerUI;
class CControlUI;

typedef CControlUI* (*FINDCONTROLPROC)(CControlUI*, LPVOID);

// Handlers called in order until one answers false (OnInit, OnEvent, OnNotify, ...).
class CEventSource {
public:
    typedef std::function<bool(void*)> Handler;
    void operator+=(const Handler& handler) { handlers_.push_back(handler); }
    void Clear() { handlers_.clear(); }
    bool IsEmpty() const { return handlers_.empty(); }
    // False as soon as one handler answers false.
    bool operator()(void* param) const;

private:
    std::vector<Handler> handlers_;
};

class CControlUI {
public:
    CControlUI();
    virtual ~CControlUI();

    virtual CDuiString GetName() const { return m_sName; }
    virtual void SetName(LPCTSTR name) { m_sName = name; }
    virtual LPCTSTR GetClass() const { return L"ControlUI"; }
    // This control when it is (or derives from) the named kind, else null.
    virtual LPVOID GetInterface(LPCTSTR name);
    virtual UINT GetControlFlags() const { return 0; }

    virtual bool Activate();
    virtual CPaintManagerUI* GetManager() const { return m_pManager; }
    virtual void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true);
    virtual CControlUI* GetParent() const { return m_pParent; }

    // Text and appearance.
    virtual CDuiString GetText() const { return m_sText; }
    virtual void SetText(LPCTSTR text);
    DWORD GetBkColor() const { return m_dwBackColor; }
    void SetBkColor(DWORD color);
    DWORD GetBkColor2() const { return m_dwBackColor2; }
    void SetBkColor2(DWORD color);
    LPCTSTR GetBkImage() const { return m_sBkImage; }
    void SetBkImage(LPCTSTR image);
    DWORD GetBorderColor() const { return m_dwBorderColor; }
    void SetBorderColor(DWORD color);
    DWORD GetFocusBorderColor() const { return m_dwFocusBorderColor; }
    void SetFocusBorderColor(DWORD color);
    int GetBorderSize() const { return m_nBorderSize; }
    void SetBorderSize(int size);
    SIZE GetBorderRound() const { return m_cxyBorderRound; }
    void SetBorderRound(SIZE round) { m_cxyBorderRound = round; }

    // Geometry. GetPos is the rectangle the last layout gave; fixed sizes are what the
    // skin asks for (0 = take what the container gives).
    virtual const RECT& GetPos() const { return m_rcItem; }
    virtual void SetPos(RECT rc, bool needInvalidate = true);
    // Takes rc as its place but leaves laying out its content to the next SetPos: for a
    // child of the same size moved where its container shows nothing of it.
    void MoveOutOfView(RECT rc);
    virtual int GetWidth() const { return m_rcItem.right - m_rcItem.left; }
    virtual int GetHeight() const { return m_rcItem.bottom - m_rcItem.top; }
    virtual int GetX() const { return m_rcItem.left; }
    virtual int GetY() const { return m_rcItem.top; }
    virtual RECT GetPadding() const { return m_rcPadding; }
    virtual void SetPadding(RECT padding);
    virtual SIZE GetFixedXY() const { return m_cXY; }
    virtual void SetFixedXY(SIZE xy);
    virtual int GetFixedWidth() const { return m_cxyFixed.cx; }
    virtual void SetFixedWidth(int cx);
    virtual int GetFixedHeight() const { return m_cxyFixed.cy; }
    virtual void SetFixedHeight(int cy);
    virtual int GetMinWidth() const { return m_cxyMin.cx; }
    virtual void SetMinWidth(int cx);
    virtual int GetMaxWidth() const { return m_cxyMax.cx; }
    virtual void SetMaxWidth(int cx);
    virtual int GetMinHeight() const { return m_cxyMin.cy; }
    virtual void SetMinHeight(int cy);
    virtual int GetMaxHeight() const { return m_cxyMax.cy; }
    virtual void SetMaxHeight(int cy);
    // A floating control is placed by its own "pos" inside its parent, outside the layout.
    virtual bool IsFloat() const { return m_bFloat; }
    virtual void SetFloat(bool isFloat);

    virtual CDuiString GetToolTip() const { return m_sToolTip; }
    virtual void SetToolTip(LPCTSTR text);
    virtual void SetToolTipWidth(int width) { m_nTooltipWidth = width; }
    virtual int GetToolTipWidth() const { return m_nTooltipWidth; }
    virtual TCHAR GetShortcut() const { return m_chShortcut; }
    virtual void SetShortcut(TCHAR ch) { m_chShortcut = ch; }
    virtual bool IsContextMenuUsed() const { return m_bMenuUsed; }
    virtual void SetContextMenuUsed(bool used) { m_bMenuUsed = used; }
    // The menu skin a context-menu event opens (see UIMenu.h); empty for none.
    void SetContextMenuXml(LPCTSTR skin) { RememberAttribute(L"menuxml", skin); }
    CDuiString GetContextMenuXml() const { return GetAttribute(L"menuxml"); }
    virtual const CDuiString& GetUserData() const { return m_sUserData; }
    virtual void SetUserData(LPCTSTR text) { m_sUserData = text; }
    virtual UINT_PTR GetTag() const { return m_pTag; }
    virtual void SetTag(UINT_PTR tag) { m_pTag = tag; }

    // State.
    virtual bool IsVisible() const { return m_bVisible && m_bInternVisible; }
    virtual void SetVisible(bool visible = true);
    // Visibility imposed by a hidden ancestor (or a tab page not selected).
    virtual void SetInternVisible(bool visible = true);
    virtual bool IsEnabled() const { return m_bEnabled; }
    virtual void SetEnabled(bool enable = true);
    virtual bool IsMouseEnabled() const { return m_bMouseEnabled; }
    virtual void SetMouseEnabled(bool enable = true) { m_bMouseEnabled = enable; }
    virtual bool IsKeyboardEnabled() const { return m_bKeyboardEnabled; }
    virtual void SetKeyboardEnabled(bool enable = true) { m_bKeyboardEnabled = enable; }
    virtual bool IsFocused() const { return m_bFocused; }
    virtual void SetFocus();
    // Drop target flag of the lists (no OLE here: drops are delivered by tests).
    virtual bool IsDropEnabled() const { return m_bDropEnabled; }
    virtual void SetDropEnabled(bool enable = true) { m_bDropEnabled = enable; }

    virtual CControlUI* FindControl(FINDCONTROLPROC proc, LPVOID data, UINT flags);

    void Invalidate();
    bool IsUpdateNeeded() const { return m_bUpdateNeeded; }
    void NeedUpdate();
    void NeedParentUpdate();
    DWORD GetAdjustColor(DWORD color) const { return CRenderEngine::AdjustColor(color, 0, 0, 0); }

    virtual void Init();
    virtual void DoInit() {}

    // Events reach DoEvent through Event, which first asks the OnEvent handlers.
    virtual void Event(TEventUI& event);
    virtual void DoEvent(TEventUI& event);

    // Attributes: every value is also kept as written, for GetAttribute and tree dumps.
    virtual void SetAttribute(LPCTSTR name, LPCTSTR value);
    CDuiString GetAttribute(LPCTSTR name) const;
    bool HasAttribute(LPCTSTR name) const;
    CControlUI* ApplyAttributeList(LPCTSTR list);

    // The size this control asks of its container for the available size.
    virtual SIZE EstimateSize(SIZE available);

    virtual void DoPaint(HDC dc, const RECT& paint);
    virtual void PaintBkColor(HDC dc);
    virtual void PaintBkImage(HDC dc);
    virtual void PaintStatusImage(HDC dc);
    virtual void PaintText(HDC dc);
    virtual void PaintBorder(HDC dc);
    virtual void DoPostPaint(HDC, const RECT&) {}

    // Paints one image (a file name or image attributes); false when no image is named.
    bool DrawImage(HDC dc, LPCTSTR image, LPCTSTR modify = nullptr);

    void SetVirtualWnd(LPCTSTR value) { m_sVirtualWnd = value; }
    CDuiString GetVirtualWnd() const;

    CEventSource OnInit;
    CEventSource OnDestroy;
    CEventSource OnSize;
    CEventSource OnEvent;
    CEventSource OnNotify;

protected:
    // Told by a child whose size, place rules or visibility changed (see NeedParentUpdate).
    virtual void ChildLayoutChanged(CControlUI* child) { (void)child; }
    // With context menus on, a context-menu event opens the menu skin, or sends "menu"
    // without one. False when context menus are off.
    bool OpenContextMenu(const TEventUI& event);
    void RememberAttribute(LPCTSTR name, LPCTSTR value);
    // Ends a SetAttribute override: an attribute the class took is remembered and the answer
    // is true; otherwise the caller hands it to its base class.
    bool RememberIfTaken(bool taken, LPCTSTR name, LPCTSTR value);

    // With the mouse off, a mouse event goes to the parent, or to `own` (the base class's
    // handling) when there is none. Answers whether the event was taken that way.
    template <class Own>
    bool PassOnDisabledMouse(TEventUI& event, Own own) {
        if (IsMouseEnabled() || !IsMouseEvent(event.Type)) return false;
        if (m_pParent != nullptr) {
            m_pParent->DoEvent(event);
        } else {
            own();
        }
        return true;
    }

    CPaintManagerUI* m_pManager = nullptr;
    CControlUI* m_pParent = nullptr;
    CDuiString m_sVirtualWnd;
    CDuiString m_sName;
    bool m_bUpdateNeeded = true;
    bool m_bMenuUsed = false;
    RECT m_rcItem{0, 0, 0, 0};
    RECT m_rcPadding{0, 0, 0, 0};
    SIZE m_cXY{0, 0};
    SIZE m_cxyFixed{0, 0};
    SIZE m_cxyMin{0, 0};
    SIZE m_cxyMax{9999, 9999};
    bool m_bVisible = true;
    bool m_bInternVisible = true;
    bool m_bEnabled = true;
    bool m_bMouseEnabled = true;
    bool m_bKeyboardEnabled = true;
    bool m_bFocused = false;
    bool m_bFloat = false;
    bool m_bDropEnabled = false;
    bool m_bSetPos = false;

    CDuiString m_sText;
    CDuiString m_sToolTip;
    TCHAR m_chShortcut = 0;
    CDuiString m_sUserData;
    UINT_PTR m_pTag = 0;
    int m_nTooltipWidth = 300;

    DWORD m_dwBackColor = 0;
    DWORD m_dwBackColor2 = 0;
    DWORD m_dwBackColor3 = 0;
    CDuiString m_sBkImage;
    DWORD m_dwBorderColor = 0;
    DWORD m_dwFocusBorderColor = 0;
    int m_nBorderSize = 0;
    SIZE m_cxyBorderRound{0, 0};
    RECT m_rcPaint{0, 0, 0, 0};

private:
    // By name: a skin may give an element many attributes, so lookups stay constant time.
    std::unordered_map<std::wstring, CDuiString> m_attributes;
};

}  // namespace DuiLib
