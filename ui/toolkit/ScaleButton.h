#pragma once
// CScaleButtonUI ("ScaleButton"): a text button measured by its text. The measured width
// drives a partner control: with "addwidth" above 0 the partner's fixed width becomes the
// text width plus addwidth, else the partner's maximum width follows the text, at most 88.
#include "platform/duilib/UIButton.h"

namespace Orvane {

class CScaleButtonUI : public DuiLib::CButtonUI {
public:
    static constexpr int kPartnerSlack = 16;
    static constexpr int kPartnerMaxWidth = 88;

    LPCTSTR GetClass() const override { return L"ScaleButtonUI"; }
    LPVOID GetInterface(LPCTSTR name) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    SIZE EstimateSize(SIZE available) override;

    void setPartner(DuiLib::CControlUI* partner) { m_partner = partner; }
    DuiLib::CControlUI* partner() const { return m_partner; }
    void setAddWidth(int width) { m_addWidth = width; }
    int addWidth() const { return m_addWidth; }

protected:
    // The text's size with the padding around it and a fixed height when set.
    SIZE measure() const;

private:
    void fitPartner(int width);

    DuiLib::CControlUI* m_partner = nullptr;
    int m_addWidth = 0;
};

}  // namespace Orvane
