#include "platform/duilib/UIListPlaces.h"

#include <algorithm>

namespace DuiLib {

bool CListPlaces::CanExtend(const RECT& client, int count) const {
    return m_kept && client.left == m_left && client.right - client.left == m_width && count >= m_covered;
}

void CListPlaces::Restart(const RECT& client) {
    m_places.clear();
    m_kept = false;
    m_building = true;
    m_spoiled = false;
    m_ordered = true;
    m_covered = 0;
    m_left = client.left;
    m_width = client.right - client.left;
    m_end = 0;
    m_breadth = 0;
}

void CListPlaces::Extend() {
    m_building = true;
    m_spoiled = false;
}

void CListPlaces::Truncate(size_t count) {
    if (count < m_places.size()) m_places.resize(count);
}

void CListPlaces::Add(const Place& place) {
    const bool inStrip = place.rc.top >= place.stripTop && place.rc.bottom <= place.stripBottom;
    const bool forward = m_places.empty() || (place.stripTop >= m_places.back().stripTop &&
                                              place.stripBottom >= m_places.back().stripBottom);
    if (!inStrip || !forward) m_ordered = false;
    m_places.push_back(place);
}

void CListPlaces::AddPlaced(int index, const RECT& rc, LONG stripTop, LONG stripBottom, POINT origin) {
    Add({index, Moved(rc, POINT{-origin.x, -origin.y}), stripTop - origin.y, stripBottom - origin.y});
}

RECT CListPlaces::Moved(const RECT& rc, POINT by) {
    return MakeRect(rc.left + by.x, rc.top + by.y, rc.right + by.x, rc.bottom + by.y);
}

void CListPlaces::Finish(int count, POINT origin, LONG end, LONG breadth) {
    m_kept = m_ordered && !m_spoiled;
    m_building = false;
    m_covered = count;
    m_origin = origin;
    m_end = end;
    m_breadth = breadth;
}

std::pair<size_t, size_t> CListPlaces::Meeting(LONG top, LONG bottom) const {
    top -= m_origin.y;
    bottom -= m_origin.y;
    // Strips only go forward, so both ends are found by bisection.
    const auto first = std::partition_point(m_places.begin(), m_places.end(),
                                            [top](const Place& p) { return p.stripBottom <= top; });
    const auto last = std::partition_point(first, m_places.end(),
                                           [bottom](const Place& p) { return p.stripTop < bottom; });
    return {static_cast<size_t>(first - m_places.begin()), static_cast<size_t>(last - m_places.begin())};
}

}  // namespace DuiLib
