#pragma once
// CListPlaces: where the last layout of a long list or grid (a container's vertical stack
// or tile grid) put its children, kept so that the next layout places only the children
// added at the end since then and a scroll only moves the others. It also finds, by
// bisection, the children a horizontal band of the container meets (painting, hit tests).
// Any other change (a child inserted, removed, moved, resized, shown or hidden, or a new
// client width) drops the places, and the next layout walks every child again.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/duilib/UIDefine.h"

namespace DuiLib {

class CListPlaces {
public:
    // One laid out child: its rectangle and the strip of the content it owns (its rectangle
    // with its padding, or its tile row), both relative to the content's top left corner.
    struct Place {
        int index;
        RECT rc;
        LONG stripTop;
        LONG stripBottom;
    };

    // Places pay off (and are kept) from this many children on; shorter lists are walked.
    static constexpr int kLongList = 32;

    // Forgets the places; the next layout walks every child. A drop while a layout runs
    // (a child changed as it was placed) also holds for the places that layout makes.
    void Drop();
    bool IsKept() const { return m_state != nullptr && m_state->kept; }
    // Between Restart or Extend and Finish.
    bool IsBuilding() const { return m_state != nullptr && m_state->building; }
    // The places cover the children before this index; later ones were added since.
    int Covered() const { return m_state == nullptr ? 0 : m_state->covered; }
    // Kept places can grow into the next layout of a container with this client area.
    bool CanExtend(const RECT& client, int count) const;
    // Kept places match every child of a container with count children as laid out now.
    bool IsCurrent(int count) const { return IsKept() && m_state->covered == count; }

    // Starts a full layout in this client area: no place is kept.
    void Restart(const RECT& client);
    // Starts a layout that adds to the kept places.
    void Extend();
    // Keeps only the first count places (to lay out the rest again).
    void Truncate(size_t count);
    // Adds the next child's place; places whose strips go backwards cannot be searched, so
    // they make the whole set unusable.
    void Add(const Place& place);
    // The same for a child placed at rc in the container, its strip from stripTop to
    // stripBottom there, with the content's top left corner at origin.
    void AddPlaced(int index, const RECT& rc, LONG stripTop, LONG stripBottom, POINT origin);
    // rc moved by the offset by.
    static RECT Moved(const RECT& rc, POINT by);
    // Ends a layout: the places now cover count children, whose rectangles were placed at
    // origin; end is where the next child would start, breadth the widest across.
    void Finish(int count, POINT origin, LONG end, LONG breadth = 0);

    // Between Restart and the next Drop only.
    size_t Size() const { return m_state->places.size(); }
    const Place& At(size_t i) const { return m_state->places[i]; }
    POINT Origin() const { return m_state->origin; }
    LONG End() const { return m_state->end; }
    LONG Breadth() const { return m_state->breadth; }
    // The range [first, last) of places whose strips meet [top, bottom) in container
    // coordinates (at the origin of the last layout).
    std::pair<size_t, size_t> Meeting(LONG top, LONG bottom) const;

private:
    struct State {
        std::vector<Place> places;
        bool kept = false;
        bool building = false;
        bool spoiled = false;
        bool ordered = true;
        int covered = 0;
        LONG left = 0;
        LONG width = 0;
        POINT origin{0, 0};
        LONG end = 0;
        LONG breadth = 0;
    };
    // Made by the first layout that keeps places: every container has a CListPlaces, few
    // are long lists.
    std::unique_ptr<State> m_state;
};

}  // namespace DuiLib
