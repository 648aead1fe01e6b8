#pragma once
// IContainerUI and CContainerUI: a control that owns child controls. A container deletes
// its children when it is deleted or when they are removed, unless auto-destroy is off
// or the caller asks to keep them. Children get the container's manager when added.
#include <functional>

#include "platform/duilib/UIControl.h"
#include "platform/duilib/UIListPlaces.h"
#include "platform/duilib/UIScrollBar.h"

namespace DuiLib {

class IContainerUI {
public:
    virtual ~IContainerUI() = default;
    virtual CControlUI* GetItemAt(int index) const = 0;
    virtual int GetItemIndex(CControlUI* control) const = 0;
    virtual bool SetItemIndex(CControlUI* control, int newIndex) = 0;
    virtual int GetCount() const = 0;
    virtual bool Add(CControlUI* control) = 0;
    virtual bool AddAt(CControlUI* control, int index) = 0;
    virtual bool Remove(CControlUI* control, bool doNotDestroy = false) = 0;
    virtual bool RemoveAt(int index, bool doNotDestroy = false) = 0;
    virtual void RemoveAll() = 0;
};

class CContainerUI : public CControlUI, public IContainerUI {
public:
    CContainerUI();
    ~CContainerUI() override;

    LPCTSTR GetClass() const override { return L"ContainerUI"; }
    LPVOID GetInterface(LPCTSTR name) override;

    CControlUI* GetItemAt(int index) const override;
    int GetItemIndex(CControlUI* control) const override;
    bool SetItemIndex(CControlUI* control, int newIndex) override;
    int GetCount() const override;
    bool Add(CControlUI* control) override;
    bool AddAt(CControlUI* control, int index) override;
    bool Remove(CControlUI* control, bool doNotDestroy = false) override;
    bool RemoveAt(int index, bool doNotDestroy = false) override;
    void RemoveAll() override;

    void DoEvent(TEventUI& event) override;
    void SetVisible(bool visible = true) override;
    void SetInternVisible(bool visible = true) override;
    void SetMouseEnabled(bool enable = true) override;

    virtual RECT GetInset() const { return m_rcInset; }
    virtual void SetInset(RECT inset);
    virtual int GetChildPadding() const { return m_iChildPadding; }
    virtual void SetChildPadding(int padding);
    virtual bool IsAutoDestroy() const { return m_bAutoDestroy; }
    virtual void SetAutoDestroy(bool autoDestroy) { m_bAutoDestroy = autoDestroy; }
    virtual bool IsDelayedDestroy() const { return m_bDelayedDestroy; }
    virtual void SetDelayedDestroy(bool delayed) { m_bDelayedDestroy = delayed; }
    virtual bool IsMouseChildEnabled() const { return m_bMouseChildEnabled; }
    virtual void SetMouseChildEnabled(bool enable = true) { m_bMouseChildEnabled = enable; }

    // The next (or previous) selectable child from index; -1 when there is none.
    virtual int FindSelectable(int index, bool forward = true) const;

    void SetPos(RECT rc, bool needInvalidate = true) override;
    void DoPaint(HDC dc, const RECT& paint) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
    CControlUI* FindControl(FINDCONTROLPROC proc, LPVOID data, UINT flags) override;

    // Scrolling: a position inside the content, clamped to the range the last layout found
    // (before the first layout only to zero; the layout clamps it then).
    virtual SIZE GetScrollPos() const { return m_szScrollPos; }
    virtual SIZE GetScrollRange() const { return m_szScrollRange; }
    virtual void SetScrollPos(SIZE pos);
    virtual void LineUp();
    virtual void LineDown();
    virtual void PageUp();
    virtual void PageDown();
    virtual void EnableScrollBar(bool vertical = true, bool horizontal = false);
    bool IsVScrollBarEnabled() const { return m_bVScroll; }
    bool IsHScrollBarEnabled() const { return m_bHScroll; }
    // The bars EnableScrollBar made (owned by the container); null while switched off.
    CScrollBarUI* GetVerticalScrollBar() const { return m_pVerticalScrollBar; }
    CScrollBarUI* GetHorizontalScrollBar() const { return m_pHorizontalScrollBar; }

    // The first child (at any depth) with that name; null when none.
    CControlUI* FindSubControl(LPCTSTR name);

protected:
    // The container's own children. Layout, paint and hit tests walk these, so a container
    // whose IContainerUI part forwards to an inner one (a list to its body) keeps its own.
    int OwnCount() const { return m_items.GetSize(); }
    CControlUI* OwnItem(int index) const { return static_cast<CControlUI*>(m_items.GetAt(index)); }
    // The area inside the inset and border, where the children are laid out.
    RECT ClientRect(const RECT& rc) const;
    // Places a floating child by its own "pos" inside this container.
    void SetFloatPos(int index);
    // Records how far the content of the given extent overflows the client area. True when
    // that moved the scroll position back into the range (the children need placing again).
    bool SetContentSize(SIZE content, const RECT& client);
    // Stacks the visible children top to bottom (or left to right): fixed or estimated
    // sizes first, the rest shares what is left; child padding between them.
    void LayoutStacked(bool vertical);
    // Gives a child of a long list or grid its place. Only a child this container shows
    // some of, or one changing size, is laid out; the others just move, so a layout costs
    // the rows in view plus the rows that changed.
    void PlaceListChild(CControlUI* child, const RECT& rc);
    // Gives the children of m_places their places at origin (the content's top left corner
    // in this container): those before firstNew only where the origin moved or where they
    // show, every later one in any case.
    void PlaceKept(size_t firstNew, POINT origin);
    // Calls place for each visible child in the layout flow, in order, with its index;
    // floating children go to their fixed spot on the way. Answers whether there was one.
    bool ForEachFlowChild(const std::function<void(CControlUI*, int)>& place);
    // A stack's next layout from its kept places, when only children were appended since;
    // false (nothing done) when it needs the full walk.
    bool ExtendStack(const RECT& client);
    void ChildLayoutChanged(CControlUI* child) override;
    // Makes or drops one of the scroll bars.
    void UseScrollBar(CScrollBarUI*& bar, bool on, bool horizontal);

    CStdPtrArray m_items;
    // Where the last layout of a vertical stack or grid put the children (see CListPlaces).
    CListPlaces m_places;
    RECT m_rcInset{0, 0, 0, 0};
    int m_iChildPadding = 0;
    bool m_bAutoDestroy = true;
    bool m_bDelayedDestroy = true;
    bool m_bMouseChildEnabled = true;
    bool m_bVScroll = false;
    bool m_bHScroll = false;
    SIZE m_szScrollPos{0, 0};
    SIZE m_szScrollRange{0, 0};
    bool m_bRangeKnown = false;
    CScrollBarUI* m_pVerticalScrollBar = nullptr;
    CScrollBarUI* m_pHorizontalScrollBar = nullptr;

private:
    // The child being added while it is initialised (it is not among the children yet).
    CControlUI* m_pJoining = nullptr;
};

}  // namespace DuiLib
