#pragma once
// CScaleImgButtonUI ("ScaleImgButton"): a text part and a drop-down image part side by side.
// The layout's width follows the text (the text part resizes it as its partner); a press on
// the image opens the text part's context menu. Attributes other than "name",
// "btnnormalimage", "btnhotimage" and "addwidth" go to the text part.
#include "platform/duilib/UIHorizontalLayout.h"
#include "ui/toolkit/ImgButton.h"
#include "ui/toolkit/ScaleButton.h"

namespace Orvane {

class CScaleImgButtonUI : public DuiLib::CHorizontalLayoutUI {
public:
    static constexpr int kInitialWidth = 100;

    CScaleImgButtonUI();
    ~CScaleImgButtonUI() override;

    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void SetText(LPCTSTR text) override;
    void SetToolTip(LPCTSTR text) override;

    CScaleButtonUI* textPart() const { return m_text; }
    CImgButtonUI* imagePart() const { return m_image; }
    int addWidth() const { return m_addWidth; }

private:
    CScaleButtonUI* m_text;
    CImgButtonUI* m_image;
    int m_addWidth = 0;
};

}  // namespace Orvane
