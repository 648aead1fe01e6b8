/*
 * Places visible children in rows of equal-width cells and scrolls them vertically. SetPos settles
 * the column count, gathers the tiles to place, records their rectangles in m_places in content
 * coordinates, and then moves them to the scrolled origin. When children were only appended,
 * CollectAppended limits the work to the last partial row and the new tiles. m_gridPos keeps each
 * child's cell for the lookups.
 */
#include "platform/duilib/UITileLayout.h"

#include <algorithm>
#include <cwchar>

namespace DuiLib {

LPVOID CTileLayoutUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"TileLayout") == 0) return this;
    return CContainerUI::GetInterface(name);
}

void CTileLayoutUI::SetItemSize(SIZE size) {
    m_szItem = SIZE{std::max<LONG>(0, size.cx), std::max<LONG>(0, size.cy)};
    // Kept rectangles were computed with the old cell size, so they must go before the next layout
    // could extend them.
    m_places.Drop();
    NeedUpdate();
}

void CTileLayoutUI::SetColumns(int columns) {
    // 0 stands for an automatic count, which SetPos derives from the item width.
    m_nColumns = std::max(0, columns);
    m_places.Drop();
    NeedUpdate();
}

void CTileLayoutUI::SetPos(RECT rc, bool needInvalidate) {
    CControlUI::SetPos(rc, needInvalidate);
    const RECT client = ClientRect(m_rcItem);
    const LONG width = client.right - client.left;
    const LONG gap = std::max(0, m_iChildPadding);
    int columns = m_nColumns;
    // One gap is added to the width because the last cell has none after it: width 320, gap 10 and
    // item width 100 give 330 / 110 = 3 columns.
    if (columns <= 0) columns = m_szItem.cx > 0 ? static_cast<int>((width + gap) / (m_szItem.cx + gap)) : 1;
    columns = std::max(1, columns);
    const bool sameColumns = columns == m_nLaidOutColumns;
    m_nLaidOutColumns = columns;
    // Without an item width the gaps come off first: width 320, gap 10 and 3 columns give (320 -
    // 20) / 3 = 100.
    const LONG cellWidth = m_szItem.cx > 0 ? m_szItem.cx : std::max<LONG>(0, (width - gap * (columns - 1)) / columns);

    // The tiles to place from the row that begins at flow position firstFlow (content y):
    // after appends only the last row and the new tiles, else every tile.
    std::vector<int> tiles;
    size_t firstFlow = 0;
    LONG y = 0;
    bool keepable = true;
    // A different column count moves tiles between rows, so the kept places are then not even
    // tried.
    if (!(sameColumns && CollectAppended(client, columns, tiles, firstFlow, y))) {
        tiles.clear();
        const bool floating = ForEachFlowChild([&](CControlUI*, int index) { tiles.push_back(index); });
        keepable = !floating && OwnCount() >= CListPlaces::kLongList;
        m_gridPos.assign(OwnCount(), POINT{-1, -1});
        m_places.Restart(client);
    }
    for (size_t first = 0; first < tiles.size(); first += columns) {
        const size_t last = std::min(tiles.size(), first + columns);
        LONG rowHeight = m_szItem.cy;
        if (rowHeight == 0) {
            for (size_t i = first; i < last; ++i) {
                CControlUI* tile = OwnItem(tiles[i]);
                const RECT pad = tile->GetPadding();
                rowHeight = std::max<LONG>(rowHeight, tile->GetFixedHeight() + pad.top + pad.bottom);
            }
        }
        LONG x = 0;
        for (size_t i = first; i < last; ++i) {
            CControlUI* tile = OwnItem(tiles[i]);
            const RECT pad = tile->GetPadding();
            // firstFlow is a multiple of columns, so i and flow agree on where rows begin. With 3
            // columns, flow position 7 is column 1 of row 2.
            const size_t flow = firstFlow + i;
            m_gridPos[tiles[i]] = POINT{static_cast<LONG>(flow % columns), static_cast<LONG>(flow / columns)};
            m_places.Add({tiles[i], MakeRect(x + pad.left, y + pad.top, x + cellWidth - pad.right, y + rowHeight - pad.bottom),
                          y, y + rowHeight});
            x += cellWidth + gap;
        }
        y += rowHeight + gap;
    }
    const POINT origin{client.left, client.top - m_szScrollPos.cy};
    PlaceKept(firstFlow, origin);
    m_places.Finish(OwnCount(), origin, y);
    if (!keepable) m_places.Drop();
    // y has moved one gap beyond the last row; that gap is not content.
    const LONG used = m_places.Size() == 0 ? 0 : y - gap;
    // Content that shrank below the scroll position: the tiles go where the clamped one shows them.
    if (SetContentSize(SIZE{width, used}, client)) CTileLayoutUI::SetPos(m_rcItem, false);
}

bool CTileLayoutUI::CollectAppended(const RECT& client, int columns, std::vector<int>& tiles, size_t& firstFlow,
                                    LONG& y) {
    const int count = OwnCount();
    if (!m_places.CanExtend(client, count)) return false;
    std::vector<int> added;
    for (int i = m_places.Covered(); i < count; ++i) {
        CControlUI* child = OwnItem(i);
        if (!child->IsVisible()) continue;
        // A floating child among the new ones rules out extending; the false result sends SetPos
        // to a full layout.
        if (child->IsFloat()) {
            m_places.Drop();
            return false;
        }
        added.push_back(i);
    }
    // The last row, when not full, takes the first new tiles and may grow: it is laid out again.
    const size_t kept = m_places.Size();
    // With 8 kept tiles and 3 columns, 8 - 8 % 3 = 6, so tiles 6 and 7 are laid out again. With 9
    // kept, the new tiles start a fresh row.
    firstFlow = kept - kept % static_cast<size_t>(columns);
    y = firstFlow < kept ? m_places.At(firstFlow).stripTop : m_places.End();
    // These indices must be read before Truncate discards the places they come from.
    for (size_t i = firstFlow; i < kept; ++i) tiles.push_back(m_places.At(i).index);
    tiles.insert(tiles.end(), added.begin(), added.end());
    m_places.Truncate(firstFlow);
    m_places.Extend();
    m_gridPos.resize(count, POINT{-1, -1});
    return true;
}

POINT CTileLayoutUI::GetGridPos(int index) const {
    if (index < 0 || index >= static_cast<int>(m_gridPos.size())) return POINT{-1, -1};
    return m_gridPos[index];
}

int CTileLayoutUI::GetItemIndexAt(int column, int row) const {
    for (size_t i = 0; i < m_gridPos.size(); ++i) {
        if (m_gridPos[i].x == column && m_gridPos[i].y == row) return static_cast<int>(i);
    }
    return -1;
}

void CTileLayoutUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    const std::wstring n = name == nullptr ? L"" : name;
    SIZE size;
    if (n == L"itemsize") {
        RememberAttribute(name, value);
        if (ParseSize(value, size)) SetItemSize(size);
        return;
    }
    if (n == L"columns") {
        RememberAttribute(name, value);
        // Text that is not a number parses as 0 and so selects the automatic column count.
        SetColumns(static_cast<int>(std::wcstol(value, nullptr, 10)));
        return;
    }
    CContainerUI::SetAttribute(name, value);
}

}  // namespace DuiLib
