#pragma once
// CCheckBoxUI: an option without a group whose selection is the check mark.
#include "platform/duilib/UIOption.h"

namespace DuiLib {

class CCheckBoxUI : public COptionUI {
public:
    LPCTSTR GetClass() const override { return L"CheckBoxUI"; }
    LPVOID GetInterface(LPCTSTR name) override;
    void SetCheck(bool check, bool sendNotify = true) { Selected(check, sendNotify); }
    bool GetCheck() const { return IsSelected(); }
};

}  // namespace DuiLib
