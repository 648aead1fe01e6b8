#pragma once
// COptionUI: a button that stays selected. Options of one "group" (per paint manager)
// select one another out; a change of selection sends "selectchanged" (in a group only
// from the option that became selected).
#include "platform/duilib/UIButton.h"

namespace DuiLib {

class COptionUI : public CButtonUI {
public:
    ~COptionUI() override;
    LPCTSTR GetClass() const override { return L"OptionUI"; }
    LPVOID GetInterface(LPCTSTR name) override;

    void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
    bool Activate() override;
    void SetEnabled(bool enable = true) override;

    LPCTSTR GetGroup() const { return m_sGroupName; }
    void SetGroup(LPCTSTR group);
    bool IsSelected() const { return m_bSelected; }
    // sendNotify false selects quietly (no "selectchanged").
    virtual void Selected(bool selected, bool sendNotify = true);

    LPCTSTR GetSelectedImage() const { return m_sSelectedImage; }
    void SetSelectedImage(LPCTSTR image) { m_sSelectedImage = image; }
    void SetSelectedTextColor(DWORD color) { m_dwSelectedTextColor = color; }
    DWORD GetSelectedTextColor() const { return m_dwSelectedTextColor; }
    void SetSelectedBkColor(DWORD color) { m_dwSelectedBkColor = color; }
    DWORD GetSelectBkColor() const { return m_dwSelectedBkColor; }

    SIZE EstimateSize(SIZE available) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void PaintStatusImage(HDC dc) override;
    void PaintText(HDC dc) override;

protected:
    bool m_bSelected = false;
    CDuiString m_sGroupName;
    DWORD m_dwSelectedBkColor = 0;
    DWORD m_dwSelectedTextColor = 0;
    CDuiString m_sSelectedImage;
    CDuiString m_sSelectedHotImage;
    CDuiString m_sForeImage;
};

}  // namespace DuiLib
