#pragma once
// CNameEditUI: the plain name edit of the folder picker's rows ("NameEdit"). It is clicked
// through while its mouse is off, shows a black frame while focused, sends "return" on
// Return without Ctrl and turns its mouse off when it loses the focus.
#include "platform/duilib/UIRichEdit.h"

namespace Orvane {

class CNameEditUI : public DuiLib::CRichEditUI {
public:
    void DoEvent(DuiLib::TEventUI& event) override;
    HRESULT TxSendMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

}  // namespace Orvane
