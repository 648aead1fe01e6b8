/*
 * Owns an ordered list of child controls and lays out, scrolls, paints and searches them. Changes
 * to the list or the spacing call NeedUpdate, and SetPos gives the children their rectangles;
 * LayoutStacked does so for children placed one after another. For a long vertical stack m_places
 * keeps the strips of the last layout, which lets painting, hit tests, scrolling and appending
 * skip most children. Code that changes order, visibility or spacing must therefore drop m_places,
 * or children would be painted and found at old positions. A scroll stores the offset and runs
 * SetPos again.
 */
#include "platform/duilib/UIContainer.h"

#include <algorithm>
#include <cwchar>

#include "platform/duilib/UIManager.h"

namespace DuiLib {

namespace {

// Callback for FindControl: data is the wanted name, and a result other than null ends the search.
CControlUI* findByName(CControlUI* control, LPVOID data) {
    return control->GetName() == static_cast<LPCTSTR>(data) ? control : nullptr;
}

// How many of the children added since the last layout a child's change is looked up in;
// a change beyond them just drops the kept places.
const int kNewChildrenSearched = 256;


}  // namespace

CContainerUI::CContainerUI() = default;

CContainerUI::~CContainerUI() {
    // Children first, so none of them outlives its parent pointer.
    m_bDelayedDestroy = false;
    // With delayed destruction switched off above, the children are deleted here and not queued
    // with the manager. The scroll bars are not in m_items and need their own deletes.
    RemoveAll();
    delete m_pVerticalScrollBar;
    delete m_pHorizontalScrollBar;
}

LPVOID CContainerUI::GetInterface(LPCTSTR name) {
    // The result travels as a void pointer, so it must be cast to exactly the type that the name
    // stands for; the caller has to cast back to that same type.
    if (name != nullptr && std::wcscmp(name, L"IContainer") == 0) return static_cast<IContainerUI*>(this);
    if (name != nullptr && std::wcscmp(name, L"Container") == 0) return static_cast<CContainerUI*>(this);
    return CControlUI::GetInterface(name);
}

CControlUI* CContainerUI::GetItemAt(int index) const { return static_cast<CControlUI*>(m_items.GetAt(index)); }

int CContainerUI::GetItemIndex(CControlUI* control) const { return m_items.Find(control); }

// newIndex is the position after the move: with A B C D, moving A to 2 first leaves B C D and then
// gives B C A D.
bool CContainerUI::SetItemIndex(CControlUI* control, int newIndex) {
    const int at = m_items.Find(control);
    if (at < 0 || newIndex < 0 || newIndex >= m_items.GetSize()) return false;
    m_items.Remove(at);
    m_items.InsertAt(newIndex, control);
    m_places.Drop();
    NeedUpdate();
    return true;
}

int CContainerUI::GetCount() const { return m_items.GetSize(); }

bool CContainerUI::Add(CControlUI* control) { return AddAt(control, m_items.GetSize()); }

bool CContainerUI::AddAt(CControlUI* control, int index) {
    if (control == nullptr) return false;
    if (index < 0 || index > m_items.GetSize()) return false;
    // Only an append keeps the places of the last layout.
    if (index < m_items.GetSize()) m_places.Drop();
    // While the control is being initialised it may report layout changes although it is not in
    // m_items yet. The mark lets ChildLayoutChanged ignore them, so an append does not lose the
    // kept places.
    m_pJoining = control;
    if (m_pManager != nullptr) {
        m_pManager->InitControls(control, this);
    } else {
        control->SetManager(nullptr, this, false);
    }
    m_pJoining = nullptr;
    // A child that joins a hidden container must be hidden with it; SetVisible reaches just the
    // children present at the time.
    if (!IsVisible()) control->SetInternVisible(false);
    if (!m_items.InsertAt(index, control)) return false;
    NeedUpdate();
    return true;
}

bool CContainerUI::Remove(CControlUI* control, bool doNotDestroy) {
    const int at = m_items.Find(control);
    if (at < 0) return false;
    // The qualified call skips overrides of RemoveAt, so a subclass that ties state to indexes has
    // to override Remove as well, as CComboUI does.
    return CContainerUI::RemoveAt(at, doNotDestroy);
}

bool CContainerUI::RemoveAt(int index, bool doNotDestroy) {
    CControlUI* control = OwnItem(index);
    if (control == nullptr) return false;
    m_items.Remove(index);
    m_places.Drop();
    NeedUpdate();
    // From here on the caller owns the control, or whoever else holds it when automatic
    // destruction is off.
    if (doNotDestroy || !m_bAutoDestroy) return true;
    // Handing the child to the manager keeps it alive for now, which matters when it is removed
    // from within one of its own events.
    if (m_bDelayedDestroy && m_pManager != nullptr) {
        m_pManager->AddDelayedCleanup(control);
    } else {
        delete control;
    }
    return true;
}

// Takes items from the end, so the remaining ones never shift. Like Remove, it does not call an
// override of RemoveAt.
void CContainerUI::RemoveAll() {
    while (m_items.GetSize() > 0) CContainerUI::RemoveAt(m_items.GetSize() - 1);
}

void CContainerUI::DoEvent(TEventUI& event) {
    // Without a vertical scroll bar the wheel event goes on to the base control.
    if (event.Type == UIEVENT_SCROLLWHEEL && m_bVScroll) {
        if (LOWORD(event.wParam) == 0 /* SB_LINEUP */) {
            LineUp();
        } else {
            LineDown();
        }
        return;
    }
    CControlUI::DoEvent(event);
}

void CContainerUI::SetVisible(bool visible) {
    if (m_bVisible == visible) return;
    m_places.Drop();
    CControlUI::SetVisible(visible);
    // The children get the effective state, not the argument: a container shown inside a hidden
    // parent still counts as hidden.
    for (int i = 0; i < OwnCount(); ++i) OwnItem(i)->SetInternVisible(IsVisible());
}

void CContainerUI::SetInternVisible(bool visible) {
    m_places.Drop();
    CControlUI::SetInternVisible(visible);
    for (int i = 0; i < OwnCount(); ++i) OwnItem(i)->SetInternVisible(IsVisible());
}

void CContainerUI::SetMouseEnabled(bool enable) { CControlUI::SetMouseEnabled(enable); }

void CContainerUI::SetInset(RECT inset) {
    m_rcInset = inset;
    m_places.Drop();
    NeedUpdate();
}

void CContainerUI::SetChildPadding(int padding) {
    m_iChildPadding = padding;
    m_places.Drop();
    NeedUpdate();
}

// Looks for a visible, enabled list item from index in one direction, without wrapping round. The
// start is clamped, so index 9 among 5 items begins at 4; the result is -1 when nothing fits.
int CContainerUI::FindSelectable(int index, bool forward) const {
    const int count = GetCount();
    if (count == 0) return -1;
    index = std::max(0, std::min(index, count - 1));
    for (int i = index; forward ? i < count : i >= 0; forward ? ++i : --i) {
        CControlUI* item = GetItemAt(i);
        if (item->GetInterface(L"ListItem") != nullptr && item->IsVisible() && item->IsEnabled()) return i;
    }
    return -1;
}

RECT CContainerUI::ClientRect(const RECT& rc) const {
    RECT client = rc;
    client.left += m_rcInset.left + m_nBorderSize;
    client.top += m_rcInset.top + m_nBorderSize;
    client.right -= m_rcInset.right + m_nBorderSize;
    client.bottom -= m_rcInset.bottom + m_nBorderSize;
    // Insets wider than the control give an empty rectangle, not an inverted one: 0 to 10 with 8
    // on both sides becomes 8 to 2, and the right edge is then moved to 8.
    if (client.right < client.left) client.right = client.left;
    if (client.bottom < client.top) client.bottom = client.top;
    return client;
}

void CContainerUI::SetPos(RECT rc, bool needInvalidate) {
    CControlUI::SetPos(rc, needInvalidate);
    const RECT client = ClientRect(m_rcItem);
    // The plain container stacks nothing: its visible children share the same client area, each
    // reduced by its own padding.
    ForEachFlowChild([&](CControlUI* child, int) {
        const RECT padding = child->GetPadding();
        child->SetPos(MakeRect(client.left + padding.left, client.top + padding.top, client.right - padding.right,
                               client.bottom - padding.bottom),
                      false);
    });
}

// Calls place with each visible child that is not floating and its index, in list order. Floating
// children are positioned here, and the result tells whether there were any.
bool CContainerUI::ForEachFlowChild(const std::function<void(CControlUI*, int)>& place) {
    bool floating = false;
    for (int i = 0; i < OwnCount(); ++i) {
        CControlUI* child = OwnItem(i);
        if (!child->IsVisible()) continue;
        if (child->IsFloat()) {
            SetFloatPos(i);
            floating = true;
            continue;
        }
        place(child, i);
    }
    return floating;
}

void CContainerUI::ChildLayoutChanged(CControlUI* child) {
    // A change that arrives while places are being recorded makes the record unreliable, so it is
    // given up.
    if (m_places.IsBuilding()) {
        m_places.Drop();
        return;
    }
    if (!m_places.IsKept() || child == m_pJoining) return;
    // A child added since the last layout is measured by the next one anyway.
    const int count = OwnCount();
    // The search is bounded to keep appending cheap. With 1000 children covered and 1500 present
    // it starts at 1244; a change in child 1100 is not found and merely costs a full layout.
    const int from = std::max(m_places.Covered(), count - kNewChildrenSearched);
    for (int i = count - 1; i >= from; --i) {
        if (OwnItem(i) == child) return;
    }
    m_places.Drop();
}

// Applies the recorded places to the children. Places before firstNew come from an earlier layout,
// those from firstNew on were just added by ExtendStack and always need placing.
void CContainerUI::PlaceKept(size_t firstNew, POINT origin) {
    // Still the origin of the last layout, because ExtendStack hands the new one to Finish after
    // this call.
    const POINT before = m_places.Origin();
    const auto place = [&](size_t i) {
        const CListPlaces::Place& kept = m_places.At(i);
        PlaceListChild(OwnItem(kept.index), CListPlaces::Moved(kept.rc, origin));
    };
    if (before.x != origin.x || before.y != origin.y) {
        // A scroll: every child moves by the same offset; only those shown are laid out.
        for (size_t i = 0; i < firstNew; ++i) place(i);
    } else {
        // Nothing moved, so children out of view already have their rectangles. The upper limit
        // leaves new places to the last loop, so they are not laid out twice.
        const auto shown = m_places.Meeting(m_rcItem.top, m_rcItem.bottom);
        for (size_t i = shown.first; i < std::min(shown.second, firstNew); ++i) place(i);
    }
    for (size_t i = firstNew; i < m_places.Size(); ++i) place(i);
}

void CContainerUI::PlaceListChild(CControlUI* child, const RECT& rc) {
    const RECT& old = child->GetPos();
    // Compared before the child is moved, since old refers to the child's own rectangle.
    const bool sameSize = rc.right - rc.left == old.right - old.left && rc.bottom - rc.top == old.bottom - old.top;
    RECT shown;
    // A child that keeps its size and stays out of view needs no layout of its contents. One whose
    // size changed gets a full SetPos even when it is out of view.
    if (sameSize && !IntersectRect(shown, rc, m_rcItem)) {
        child->MoveOutOfView(rc);
        return;
    }
    child->SetPos(rc, false);
}

void CContainerUI::SetFloatPos(int index) {
    CControlUI* child = OwnItem(index);
    if (child == nullptr) return;
    const SIZE xy = child->GetFixedXY();
    // Measured from the container's outer corner, without inset or scroll offset: a left edge of
    // 100, an offset of 20 and a width of 50 give 120 to 170.
    const RECT rc = MakeRect(m_rcItem.left + xy.cx, m_rcItem.top + xy.cy,
                             m_rcItem.left + xy.cx + child->GetFixedWidth(),
                             m_rcItem.top + xy.cy + child->GetFixedHeight());
    child->SetPos(rc, false);
}

// Sets how far the content can scroll and pulls the position back into that range. Content 500
// high in a client area of 300 gives a range of 200, so a position of 250 becomes 200. A result of
// true means the children were placed for the old position and must be laid out again.
bool CContainerUI::SetContentSize(SIZE content, const RECT& client) {
    m_szScrollRange.cx = std::max<LONG>(0, content.cx - (client.right - client.left));
    m_szScrollRange.cy = std::max<LONG>(0, content.cy - (client.bottom - client.top));
    // From now on SetScrollPos can apply an upper limit too.
    m_bRangeKnown = true;
    const SIZE before = m_szScrollPos;
    m_szScrollPos.cx = std::min(m_szScrollPos.cx, m_szScrollRange.cx);
    m_szScrollPos.cy = std::min(m_szScrollPos.cy, m_szScrollRange.cy);
    if (m_pVerticalScrollBar != nullptr) m_pVerticalScrollBar->PlaceOn(m_rcItem);
    if (m_pHorizontalScrollBar != nullptr) m_pHorizontalScrollBar->PlaceOn(m_rcItem);
    return m_szScrollPos.cx != before.cx || m_szScrollPos.cy != before.cy;
}

void CContainerUI::DoPaint(HDC dc, const RECT& paint) {
    RECT area;
    // Children are given this intersection, not the whole paint area, so they are not asked to
    // paint outside the container.
    if (!IntersectRect(area, paint, m_rcItem)) return;
    CControlUI::DoPaint(dc, paint);
    // The kept places are used just while they match the present number of children; otherwise the
    // full list is walked.
    if (m_places.IsCurrent(OwnCount())) {
        // A long list or grid: only the children whose strip meets the area.
        const auto shown = m_places.Meeting(area.top, area.bottom);
        for (size_t i = shown.first; i < shown.second; ++i) {
            CControlUI* child = OwnItem(m_places.At(i).index);
            if (child->IsVisible()) child->DoPaint(dc, area);
        }
    } else {
        for (int i = 0; i < OwnCount(); ++i) {
            CControlUI* child = OwnItem(i);
            if (!child->IsVisible()) continue;
            child->DoPaint(dc, area);
        }
    }
    // The bars come last so that they lie on top of the children.
    if (m_pVerticalScrollBar != nullptr) m_pVerticalScrollBar->DoPaint(dc, area);
    if (m_pHorizontalScrollBar != nullptr) m_pHorizontalScrollBar->DoPaint(dc, area);
}

void CContainerUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    const std::wstring n = name == nullptr ? L"" : name;
    RECT rc;
    if (n == L"inset") {
        RememberAttribute(name, value);
        if (ParseRect(value, rc)) SetInset(rc);
    } else if (n == L"mousechild") {
        RememberAttribute(name, value);
        SetMouseChildEnabled(ParseBool(value));
    } else if (n == L"vscrollbar") {
        RememberAttribute(name, value);
        // Each of the two bar attributes passes on the other's current flag, so they can come in
        // either order without undoing each other.
        EnableScrollBar(ParseBool(value), m_bHScroll);
    } else if (n == L"hscrollbar") {
        RememberAttribute(name, value);
        EnableScrollBar(m_bVScroll, ParseBool(value));
    } else if (n == L"childpadding") {
        RememberAttribute(name, value);
        SetChildPadding(static_cast<int>(std::wcstol(value, nullptr, 10)));
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

void CContainerUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
    if (m_pVerticalScrollBar != nullptr) m_pVerticalScrollBar->SetManager(manager, this, false);
    if (m_pHorizontalScrollBar != nullptr) m_pHorizontalScrollBar->SetManager(manager, this, false);
    for (int i = 0; i < OwnCount(); ++i) OwnItem(i)->SetManager(manager, this, init);
    CControlUI::SetManager(manager, parent, init);
}

// Applies the visibility, enabled and hit filters to the container first, since a failure there
// rules out the whole subtree. Then it asks itself and its children; UIFIND_ME_FIRST decides
// whether the container comes before or after them.
CControlUI* CContainerUI::FindControl(FINDCONTROLPROC proc, LPVOID data, UINT flags) {
    if ((flags & UIFIND_VISIBLE) != 0 && !IsVisible()) return nullptr;
    if ((flags & UIFIND_ENABLED) != 0 && !IsEnabled()) return nullptr;
    if ((flags & UIFIND_HITTEST) != 0) {
        if (!PtInRect(m_rcItem, *static_cast<LPPOINT>(data))) return nullptr;
        // With mouse handling for children off, the container answers for the whole area itself,
        // or nothing is found when its own mouse handling is off too.
        if (!m_bMouseChildEnabled) {
            return m_bMouseEnabled ? CControlUI::FindControl(proc, data, flags) : nullptr;
        }
    }
    if ((flags & UIFIND_ME_FIRST) != 0) {
        if (CControlUI* me = CControlUI::FindControl(proc, data, flags)) return me;
    }
    const bool topFirst = (flags & UIFIND_TOP_FIRST) != 0;
    const bool hitTest = (flags & UIFIND_HITTEST) != 0;
    // A hit test among the shown children of a long list only asks those whose strip holds
    // the point (no other one holds it).
    const bool byPlace = hitTest && (flags & UIFIND_VISIBLE) != 0 && m_places.IsCurrent(OwnCount());
    std::pair<size_t, size_t> range{0, static_cast<size_t>(OwnCount())};
    if (byPlace) {
        const LONG y = static_cast<LPPOINT>(data)->y;
        // The half-open range from y to y + 1 covers the single row of the point.
        range = m_places.Meeting(y, y + 1);
    }
    // Children scrolled under the inset or border must not be hit there. Floating ones are exempt,
    // because they are placed against the outer rectangle.
    const bool inClient = hitTest && PtInRect(ClientRect(m_rcItem), *static_cast<LPPOINT>(data));
    for (size_t k = range.first; k < range.second; ++k) {
        // Mirrors the index within the range, so children later in the list, which are painted on
        // top, are asked first: for a range from 3 up to but not including 7, k = 3 gives 6 and k
        // = 6 gives 3.
        const size_t j = topFirst ? range.first + range.second - 1 - k : k;
        CControlUI* child = OwnItem(byPlace ? m_places.At(j).index : static_cast<int>(j));
        if (hitTest && !child->IsFloat() && !inClient) continue;
        if (CControlUI* found = child->FindControl(proc, data, flags)) return found;
    }
    if ((flags & UIFIND_ME_FIRST) == 0) {
        // Children can be hit although the container ignores the mouse; it just does not offer
        // itself.
        if ((flags & UIFIND_HITTEST) != 0 && !m_bMouseEnabled) return nullptr;
        return CControlUI::FindControl(proc, data, flags);
    }
    return nullptr;
}

void CContainerUI::SetScrollPos(SIZE pos) {
    // Before the first layout the range is unknown and a position is limited only from below;
    // SetContentSize applies the upper limit later.
    if (m_bRangeKnown) {
        pos.cx = std::min(pos.cx, m_szScrollRange.cx);
        pos.cy = std::min(pos.cy, m_szScrollRange.cy);
    }
    pos.cx = std::max<LONG>(0, pos.cx);
    pos.cy = std::max<LONG>(0, pos.cy);
    // Scrolling against either end changes nothing, so it causes neither a layout nor a
    // notification.
    if (pos.cx == m_szScrollPos.cx && pos.cy == m_szScrollPos.cy) return;
    m_szScrollPos = pos;
    if (m_pManager != nullptr) {
        // Lay the children out again at the new offset.
        SetPos(m_rcItem, true);
        // Sent after the layout, so a handler sees the children at their new positions.
        m_pManager->SendNotify(this, DUI_MSGTYPE_SCROLL);
    }
}

void CContainerUI::LineUp() {
    SIZE pos = m_szScrollPos;
    pos.cy -= 8;
    SetScrollPos(pos);
}

void CContainerUI::LineDown() {
    SIZE pos = m_szScrollPos;
    pos.cy += 8;
    SetScrollPos(pos);
}

void CContainerUI::PageUp() {
    SIZE pos = m_szScrollPos;
    // A page is the height inside the insets: 200 with 10 above and below moves 180. The minimum
    // of 1 keeps the direction right in a container with no room left.
    pos.cy -= std::max(1, GetHeight() - m_rcInset.top - m_rcInset.bottom);
    SetScrollPos(pos);
}

void CContainerUI::PageDown() {
    SIZE pos = m_szScrollPos;
    pos.cy += std::max(1, GetHeight() - m_rcInset.top - m_rcInset.bottom);
    SetScrollPos(pos);
}

// Brings one bar into the wanted state and can be repeated safely: an existing bar is kept when
// on, and the pointer is reset to null when off.
void CContainerUI::UseScrollBar(CScrollBarUI*& bar, bool on, bool horizontal) {
    if (!on) {
        delete bar;
        bar = nullptr;
        return;
    }
    if (bar != nullptr) return;
    bar = new CScrollBarUI();
    bar->SetHorizontal(horizontal);
    bar->SetOwner(this);
    bar->SetManager(m_pManager, this, false);
}

void CContainerUI::EnableScrollBar(bool vertical, bool horizontal) {
    m_bVScroll = vertical;
    m_bHScroll = horizontal;
    // The places describe the layout under the old settings, so the next layout has to record them
    // afresh.
    m_places.Drop();
    UseScrollBar(m_pVerticalScrollBar, vertical, false);
    UseScrollBar(m_pHorizontalScrollBar, horizontal, true);
    NeedUpdate();
}

CControlUI* CContainerUI::FindSubControl(LPCTSTR name) {
    if (name == nullptr) return nullptr;
    for (int i = 0; i < OwnCount(); ++i) {
        // Each child is tested before its own descendants, and the container itself is not tested.
        // The cast drops const for the callback's parameter type only; findByName just reads the
        // text.
        CControlUI* found = OwnItem(i)->FindControl(findByName, const_cast<LPTSTR>(name), UIFIND_ALL | UIFIND_ME_FIRST);
        if (found != nullptr) return found;
    }
    return nullptr;
}

}  // namespace DuiLib

namespace DuiLib {

namespace {

// One axis of a stacked layout: "main" runs along the stack, "cross" across it.
struct Axis {
    bool vertical;
    LONG main(SIZE s) const { return vertical ? s.cy : s.cx; }
    LONG cross(SIZE s) const { return vertical ? s.cx : s.cy; }
    LONG mainBefore(const RECT& r) const { return vertical ? r.top : r.left; }
    LONG mainAfter(const RECT& r) const { return vertical ? r.bottom : r.right; }
    LONG crossBefore(const RECT& r) const { return vertical ? r.left : r.top; }
    LONG crossAfter(const RECT& r) const { return vertical ? r.right : r.bottom; }
    LONG mainFixed(CControlUI* c) const { return vertical ? c->GetFixedHeight() : c->GetFixedWidth(); }
    LONG mainMin(CControlUI* c) const { return vertical ? c->GetMinHeight() : c->GetMinWidth(); }
    LONG mainMax(CControlUI* c) const { return vertical ? c->GetMaxHeight() : c->GetMaxWidth(); }
    LONG crossMin(CControlUI* c) const { return vertical ? c->GetMinWidth() : c->GetMinHeight(); }
    LONG crossMax(CControlUI* c) const { return vertical ? c->GetMaxWidth() : c->GetMaxHeight(); }
    // Turns positions along and across the stack back into a rectangle: make(10, 30, 0, 100) is
    // left 0, top 10, right 100, bottom 30 when vertical, and left 10, top 0, right 30, bottom 100
    // when not.
    RECT make(LONG mainStart, LONG mainEnd, LONG crossStart, LONG crossEnd) const {
        return vertical ? MakeRect(crossStart, mainStart, crossEnd, mainEnd)
                        : MakeRect(mainStart, crossStart, mainEnd, crossEnd);
    }
};

// The lower limit wins when the two contradict each other: clampTo(5, 10, 8) is 10.
LONG clampTo(LONG value, LONG low, LONG high) { return std::max(low, std::min(value, high)); }

// A child whose length along the stack is its fixed one (so changes only through the
// setters that tell the container) and whose padding keeps it inside its strip: its place
// can be kept between layouts.
bool keepsItsPlace(const Axis& axis, CControlUI* child, SIZE estimate) {
    const RECT pad = child->GetPadding();
    // An estimate of 0 marks a child that shares the free room, so its length depends on its
    // siblings. Negative padding could push a child out of its strip, where a lookup by strip
    // would miss it.
    return !child->IsFloat() && axis.main(estimate) != 0 && axis.main(estimate) == axis.mainFixed(child) &&
           pad.left >= 0 && pad.top >= 0 && pad.right >= 0 && pad.bottom >= 0;
}

// Where a stack puts its children, one after the other.
struct StackRun {
    Axis axis;
    RECT client;
    SIZE available;
    LONG childPadding;
    // Where the next strip begins; next() moves it on.
    LONG at;
    // The greatest breadth so far, padding included; it becomes the content's size across the
    // stack.
    LONG maxCross = 0;

    // The next child's rectangle for the given length along the stack; its strip runs
    // from stripStart to the end of its padding.
    RECT next(CControlUI* child, LONG length, LONG& stripStart, LONG& stripEnd) {
        const RECT pad = child->GetPadding();
        length = clampTo(length, axis.mainMin(child), axis.mainMax(child));
        // Across the stack only a fixed size counts; the rest is filled.
        LONG breadth = axis.vertical ? child->GetFixedWidth() : child->GetFixedHeight();
        // A width of 100 with padding of 10 and 5 leaves 85.
        if (breadth == 0) breadth = axis.cross(available) - axis.crossBefore(pad) - axis.crossAfter(pad);
        breadth = clampTo(breadth, axis.crossMin(child), axis.crossMax(child));
        const LONG mainStart = at + axis.mainBefore(pad);
        const LONG crossStart = axis.crossBefore(client) + axis.crossBefore(pad);
        stripStart = at;
        stripEnd = mainStart + length + axis.mainAfter(pad);
        // The gap belongs to neither strip. From 100, with padding 4 and 6, length 20 and a gap of
        // 3, the child starts at 104, its strip ends at 130 and the next begins at 133.
        at = stripEnd + childPadding;
        maxCross = std::max(maxCross, breadth + axis.crossBefore(pad) + axis.crossAfter(pad));
        return axis.make(mainStart, mainStart + length, crossStart, crossStart + breadth);
    }
};

}  // namespace

// Places the children one after another in two passes: the first adds up the sized ones, the
// second hands out positions and divides what is left among those with an estimate of 0. Both
// passes must skip the same children, hidden and floating, or the shares would not add up. A
// second run follows when the scroll position had to be clamped.
void CContainerUI::LayoutStacked(bool vertical) {
    const Axis axis{vertical};
    const RECT client = ClientRect(m_rcItem);
    // When just appending or scrolling has happened since the last layout, the kept places are
    // reused and the full walk is saved.
    if (vertical && ExtendStack(client)) return;
    const SIZE available{client.right - client.left, client.bottom - client.top};

    // First pass: what the sized children take, and how many share the rest.
    int adjustable = 0;
    int placed = 0;
    LONG fixedTotal = 0;
    // Places are recorded for long vertical stacks only, and a single child that cannot keep its
    // place rules them out for the whole stack.
    bool keepable = vertical && OwnCount() >= CListPlaces::kLongList;
    for (int i = 0; i < OwnCount(); ++i) {
        CControlUI* child = OwnItem(i);
        if (!child->IsVisible()) continue;
        if (child->IsFloat()) {
            // A floating child has no strip, so painting or hit testing by strip would overlook
            // it.
            keepable = false;
            continue;
        }
        const SIZE sz = child->EstimateSize(available);
        const RECT pad = child->GetPadding();
        if (axis.main(sz) == 0) {
            ++adjustable;
        } else {
            // The same limits as in StackRun::next, so the total agrees with the lengths handed
            // out later.
            fixedTotal += clampTo(axis.main(sz), axis.mainMin(child), axis.mainMax(child));
        }
        keepable = keepable && keepsItsPlace(axis, child, sz);
        fixedTotal += axis.mainBefore(pad) + axis.mainAfter(pad);
        ++placed;
    }
    if (placed > 1) fixedTotal += (placed - 1) * m_iChildPadding;
    // Sized children that overflow the area leave no room, and the sharing ones then start from a
    // length of 0 before their limits apply.
    const LONG room = std::max<LONG>(0, axis.main(available) - fixedTotal);
    const LONG share = adjustable > 0 ? room / adjustable : 0;

    // Second pass: place them; the last sharing child takes the remainder.
    const LONG start = axis.mainBefore(client) - (vertical ? m_szScrollPos.cy : m_szScrollPos.cx);
    // The client corner moved up by the scroll offset. Places are recorded with it, which lets
    // PlaceKept shift them after a scroll without measuring again.
    const POINT origin{client.left, client.top - m_szScrollPos.cy};
    StackRun run{axis, client, available, m_iChildPadding, start};
    if (keepable) m_places.Restart(client);
    int sharing = 0;
    ForEachFlowChild([&](CControlUI* child, int index) {
        LONG length = axis.main(child->EstimateSize(available));
        if (length == 0) {
            ++sharing;
            // Integer division loses a remainder, which goes to the last one: a room of 100 for 3
            // children gives 33, 33 and 34.
            length = sharing == adjustable ? room - share * (adjustable - 1) : share;
        }
        LONG stripStart = 0;
        LONG stripEnd = 0;
        const RECT place = run.next(child, length, stripStart, stripEnd);
        // The shortcut for children out of view applies to vertical stacks only; in a row each
        // child gets a full layout.
        if (!vertical) {
            child->SetPos(place, false);
            return;
        }
        PlaceListChild(child, place);
        if (keepable) m_places.AddPlaced(index, place, stripStart, stripEnd, origin);
    });
    if (keepable) {
        // The recorded end includes the gap after the last child, so it is exactly where
        // ExtendStack puts the next one.
        m_places.Finish(OwnCount(), origin, run.at - origin.y, run.maxCross);
    } else {
        m_places.Drop();
    }
    // Takes off the gap after the last child: one child of 40 with a gap of 5 moves run.at by 45,
    // but 40 are used.
    const LONG used = std::max<LONG>(0, run.at - start - (placed > 0 ? m_iChildPadding : 0));
    // Content that shrank below the scroll position: the children go where the clamped one shows them.
    if (SetContentSize(vertical ? SIZE{run.maxCross, used} : SIZE{used, run.maxCross}, client)) LayoutStacked(vertical);
}

// Lays out a kept stack again by measuring just the children appended since. A result of false
// means that nothing has been placed and the caller must do the full walk.
bool CContainerUI::ExtendStack(const RECT& client) {
    const int count = OwnCount();
    if (!m_places.CanExtend(client, count)) return false;
    const Axis axis{true};
    const SIZE available{client.right - client.left, client.bottom - client.top};
    // The children added since, measured first: one that cannot keep its place means the full walk.
    std::vector<std::pair<int, LONG>> added;
    for (int i = m_places.Covered(); i < count; ++i) {
        CControlUI* child = OwnItem(i);
        if (!child->IsVisible()) continue;
        // A floating child is not measured, because keepsItsPlace turns it down in any case.
        const SIZE sz = child->IsFloat() ? SIZE{0, 0} : child->EstimateSize(available);
        if (!keepsItsPlace(axis, child, sz)) {
            m_places.Drop();
            return false;
        }
        added.emplace_back(i, axis.main(sz));
    }
    const POINT origin{client.left, client.top - m_szScrollPos.cy};
    // Continues where the last layout stopped, at its end and with its greatest breadth, but from
    // the present scroll offset.
    StackRun run{axis, client, available, m_iChildPadding, origin.y + m_places.End(), m_places.Breadth()};
    // Read before the new places are added, since it marks the border between the old and the new
    // ones.
    const size_t firstNew = m_places.Size();
    m_places.Extend();
    for (const auto& child : added) {
        LONG stripStart = 0;
        LONG stripEnd = 0;
        const RECT place = run.next(OwnItem(child.first), child.second, stripStart, stripEnd);
        m_places.AddPlaced(child.first, place, stripStart, stripEnd, origin);
    }
    // Must come before Finish, because PlaceKept compares the new origin with the recorded one to
    // see whether the stack has scrolled.
    PlaceKept(firstNew, origin);
    m_places.Finish(count, origin, run.at - origin.y, run.maxCross);
    const LONG used = std::max<LONG>(0, run.at - origin.y - (m_places.Size() > 0 ? m_iChildPadding : 0));
    // The position was beyond the shrunken range. The repeat finds it already clamped, so it does
    // not go on repeating for the same content size.
    if (SetContentSize(SIZE{run.maxCross, used}, client)) LayoutStacked(true);
    return true;
}

}  // namespace DuiLib
