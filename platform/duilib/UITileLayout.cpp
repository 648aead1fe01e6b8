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
    NeedUpdate();
}

void CTileLayoutUI::SetColumns(int columns) {
    m_nColumns = std::max(0, columns);
    NeedUpdate();
}

void CTileLayoutUI::SetPos(RECT rc, bool needInvalidate) {
    CControlUI::SetPos(rc, needInvalidate);
    const RECT client = ClientRect(m_rcItem);
    const LONG width = client.right - client.left;
    const LONG gap = std::max(0, m_iChildPadding);
    int columns = m_nColumns;
    if (columns <= 0) columns = m_szItem.cx > 0 ? static_cast<int>((width + gap) / (m_szItem.cx + gap)) : 1;
    columns = std::max(1, columns);
    m_nLaidOutColumns = columns;
    const LONG cellWidth = m_szItem.cx > 0 ? m_szItem.cx : std::max<LONG>(0, (width - gap * (columns - 1)) / columns);

    // Rows of visible, non-floating children; each row as high as needed.
    std::vector<int> tiles;
    ForEachFlowChild([&](CControlUI*, int index) { tiles.push_back(index); });
    m_gridPos.assign(OwnCount(), POINT{-1, -1});
    LONG y = client.top - m_szScrollPos.cy;
    const LONG top = y;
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
        LONG x = client.left;
        for (size_t i = first; i < last; ++i) {
            CControlUI* tile = OwnItem(tiles[i]);
            const RECT pad = tile->GetPadding();
            m_gridPos[tiles[i]] = POINT{static_cast<LONG>(i - first), static_cast<LONG>(first / columns)};
            PlaceListChild(tile, MakeRect(x + pad.left, y + pad.top, x + cellWidth - pad.right, y + rowHeight - pad.bottom));
            x += cellWidth + gap;
        }
        y += rowHeight + gap;
    }
    const LONG used = tiles.empty() ? 0 : y - top - gap;
    SetContentSize(SIZE{width, used}, client);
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
        SetColumns(static_cast<int>(std::wcstol(value, nullptr, 10)));
        return;
    }
    CContainerUI::SetAttribute(name, value);
}

}  // namespace DuiLib
