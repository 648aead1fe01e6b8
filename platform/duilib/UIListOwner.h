#pragma once
// The list contracts shared by list owners (CListUI, the program's tile list) and their
// items (CListContainerElementUI and what derives from it). An item reaches its owner only
// through IListOwnerUI; an owner reaches an item through GetInterface("ListItem").
// Interface thread only.
#include "platform/duilib/UIControl.h"

namespace DuiLib {

class CContainerUI;

// Most header columns a list keeps positions for.
#define UILIST_MAX_COLUMNS 32

// What the items of one owner paint with: header column positions and the colours by
// state. Defaults are the kit's list defaults.
struct TListInfoUI {
    int nColumns = 0;
    RECT rcColumn[UILIST_MAX_COLUMNS] = {};
    int nFont = -1;
    UINT uTextStyle = DT_VCENTER;
    RECT rcTextPadding{0, 0, 0, 0};
    DWORD dwTextColor = 0xFF000000;
    DWORD dwBkColor = 0;
    CDuiString sBkImage;
    bool bAlternateBk = false;
    DWORD dwSelectedTextColor = 0xFF000000;
    DWORD dwSelectedBkColor = 0xFFC1E3FF;
    CDuiString sSelectedImage;
    DWORD dwHotTextColor = 0xFF000000;
    DWORD dwHotBkColor = 0xFFE9F5FF;
    CDuiString sHotImage;
    DWORD dwDisabledTextColor = 0xFFCCCCCC;
    DWORD dwDisabledBkColor = 0xFFFFFFFF;
    CDuiString sDisabledImage;
    DWORD dwLineColor = 0;
    bool bShowHtml = false;
    bool bMultiExpandable = false;
};

// Owner kinds, as GetMode answers them.
enum { UILIST_MODE_LIST = 1, UILIST_MODE_TILE = 2 };

// Mouse-move state of an owner: idle, a rubber band is drawn, a selection is dragged.
enum { UILIST_MOVE_IDLE = 0, UILIST_MOVE_BAND = 1, UILIST_MOVE_DRAG = 2 };

// wParam marks of events an item hands on (the row that passes hover to its first button,
// a row check box passing hover to its row, a drag start or a drag release that is a click).
enum { UILIST_PASS_TO_BUTTON = 1, UILIST_PASS_FROM_CHECKBOX = 2, UILIST_PASS_DRAG = 3 };

class IListOwnerUI {
public:
    virtual ~IListOwnerUI() = default;
    // Null when the owner has none.
    virtual TListInfoUI* GetListInfo() = 0;
    // The current selection (the anchor of range selections), -1 for none.
    virtual int GetCurSel() const = 0;
    virtual bool SelectItem(int index, bool takeFocus = false) = 0;
    // Extends the selection from the current selection to index.
    virtual bool SelectRange(int index, bool takeFocus = false) = 0;
    virtual void DoEvent(TEventUI& event) = 0;
    // UILIST_MODE_LIST or UILIST_MODE_TILE.
    virtual int GetMode() const = 0;
};

class CListHeaderUI;

// A list with a header and a body of rows.
class IListUI : public IListOwnerUI {
public:
    virtual CListHeaderUI* GetHeader() const = 0;
    virtual CContainerUI* GetList() const = 0;
};

class IListItemUI {
public:
    virtual ~IListItemUI() = default;
    virtual int GetIndex() const = 0;
    virtual void SetIndex(int index) = 0;
    virtual IListOwnerUI* GetOwner() = 0;
    virtual void SetOwner(CControlUI* owner) = 0;
    virtual bool IsSelected() const = 0;
    // informOwner false changes only the item (owners use it so items do not call back).
    virtual bool Select(bool select = true, bool informOwner = true) = 0;
    virtual bool IsExpanded() const = 0;
    virtual bool Expand(bool expand = true) = 0;
};

}  // namespace DuiLib
