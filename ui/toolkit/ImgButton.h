#pragma once
// CImgButtonUI: a small image button that hands its presses to a partner as a context-menu
// event, so the partner opens its menu (or sends "menu") as if it had been right-clicked.
#include "platform/duilib/UIButton.h"

namespace Orvane {

class CImgButtonUI : public DuiLib::CButtonUI {
public:
    void setPartner(DuiLib::CControlUI* partner) { m_partner = partner; }
    DuiLib::CControlUI* partner() const { return m_partner; }
    void DoEvent(DuiLib::TEventUI& event) override;

private:
    void pressed(const DuiLib::TEventUI& event);

    DuiLib::CControlUI* m_partner = nullptr;
};

}  // namespace Orvane
