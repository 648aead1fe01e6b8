#pragma once
// CTileLayoutUI: lays its children out in a grid, left to right and then down. The
// column count is "columns" when set, else as many cells of "itemsize" as fit across
// (at least one). A cell is "itemsize" wide and high when set; otherwise the client width
// is shared by the columns and a row is as high as its highest child's fixed height.
// "childpadding" separates the cells both ways.
#include <vector>

#include "platform/duilib/UIContainer.h"

namespace DuiLib {

class CTileLayoutUI : public CContainerUI {
public:
    LPCTSTR GetClass() const override { return L"TileLayoutUI"; }
    LPVOID GetInterface(LPCTSTR name) override;

    SIZE GetItemSize() const { return m_szItem; }
    void SetItemSize(SIZE size);
    int GetColumns() const { return m_nColumns; }
    void SetColumns(int columns);
    // The columns of the last layout.
    int GetLaidOutColumns() const { return m_nLaidOutColumns; }
    // Column (x) and row (y) of the child at index in the last layout; {-1, -1} for a
    // child that is hidden or floats.
    POINT GetGridPos(int index) const;
    // The child's index at that cell, -1 when the cell is empty.
    int GetItemIndexAt(int column, int row) const;

    void SetPos(RECT rc, bool needInvalidate = true) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;

protected:
    // After appends only: the tiles to lay out again (the last row's and the new ones), the
    // flow position of the first and the content y of its row. False for a full layout.
    bool CollectAppended(const RECT& client, int columns, std::vector<int>& tiles, size_t& firstFlow, LONG& y);

    SIZE m_szItem{0, 0};
    int m_nColumns = 0;
    int m_nLaidOutColumns = 1;
    std::vector<POINT> m_gridPos;
};

}  // namespace DuiLib
