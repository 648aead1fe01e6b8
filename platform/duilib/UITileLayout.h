#pragma once
// CTileLayoutUI: lays its children out in a grid, left to right and then down. The
// column count is "columns" when set, else as many cells of "itemsize" as fit across
// (at least one). A cell is "itemsize" wide and high when set; otherwise the client width
// is shared by the columns and a row is as high as its highest child's fixed height.
// "childpadding" separates the cells both ways.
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

    void SetPos(RECT rc, bool needInvalidate = true) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;

protected:
    SIZE m_szItem{0, 0};
    int m_nColumns = 0;
    int m_nLaidOutColumns = 1;
};

}  // namespace DuiLib
