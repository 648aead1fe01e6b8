#include "platform/duilib/UIListPlaces.h"

#include <algorithm>

namespace DuiLib {

void CListPlaces::Drop() {
    if (m_state == nullptr) return;
    m_state->kept = false;
    m_state->spoiled = true;
}

bool CListPlaces::CanExtend(const RECT& client, int count) const {
    return IsKept() && client.left == m_state->left && client.right - client.left == m_state->width &&
           count >= m_state->covered;
}

void CListPlaces::Restart(const RECT& client) {
    if (m_state == nullptr) m_state = std::make_unique<State>();
    State& s = *m_state;
    s.places.clear();
    s.kept = false;
    s.building = true;
    s.spoiled = false;
    s.ordered = true;
    s.covered = 0;
    s.left = client.left;
    s.width = client.right - client.left;
    s.end = 0;
    s.breadth = 0;
}

void CListPlaces::Extend() {
    m_state->building = true;
    m_state->spoiled = false;
}

void CListPlaces::Truncate(size_t count) {
    if (count < m_state->places.size()) m_state->places.resize(count);
}

void CListPlaces::Add(const Place& place) {
    std::vector<Place>& places = m_state->places;
    const bool inStrip = place.rc.top >= place.stripTop && place.rc.bottom <= place.stripBottom;
    const bool forward = places.empty() ||
                         (place.stripTop >= places.back().stripTop && place.stripBottom >= places.back().stripBottom);
    if (!inStrip || !forward) m_state->ordered = false;
    places.push_back(place);
}

void CListPlaces::AddPlaced(int index, const RECT& rc, LONG stripTop, LONG stripBottom, POINT origin) {
    Add({index, Moved(rc, POINT{-origin.x, -origin.y}), stripTop - origin.y, stripBottom - origin.y});
}

RECT CListPlaces::Moved(const RECT& rc, POINT by) {
    return MakeRect(rc.left + by.x, rc.top + by.y, rc.right + by.x, rc.bottom + by.y);
}

void CListPlaces::Finish(int count, POINT origin, LONG end, LONG breadth) {
    State& s = *m_state;
    s.kept = s.ordered && !s.spoiled;
    s.building = false;
    s.covered = count;
    s.origin = origin;
    s.end = end;
    s.breadth = breadth;
}

std::pair<size_t, size_t> CListPlaces::Meeting(LONG top, LONG bottom) const {
    const std::vector<Place>& places = m_state->places;
    top -= m_state->origin.y;
    bottom -= m_state->origin.y;
    // Strips only go forward, so both ends are found by bisection.
    const auto first =
        std::partition_point(places.begin(), places.end(), [top](const Place& p) { return p.stripBottom <= top; });
    const auto last =
        std::partition_point(first, places.end(), [bottom](const Place& p) { return p.stripTop < bottom; });
    return {static_cast<size_t>(first - places.begin()), static_cast<size_t>(last - places.begin())};
}

}  // namespace DuiLib
