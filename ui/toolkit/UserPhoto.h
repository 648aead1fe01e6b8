#pragma once
// CUserPhotoUI ("UserPhoto"): a user's picture (the background image) scaled into the
// control with a fixed overlay ("fixedimage", a round frame) on top, drawn with GDI+.
// Without both names nothing is drawn.
#include "platform/duilib/UIControl.h"

namespace Orvane {

class CUserPhotoUI : public DuiLib::CControlUI {
public:
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void PaintBkImage(HDC dc) override;

    const DuiLib::CDuiString& fixedImage() const { return m_fixedImage; }

private:
    DuiLib::CDuiString m_fixedImage;
};

}  // namespace Orvane
