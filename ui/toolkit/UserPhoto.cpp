/*
 * Keeps the overlay's name from the skin attribute and paints photo and overlay into the control's
 * rectangle, reading both image files anew at each paint.
 */
#include "ui/toolkit/UserPhoto.h"

#include "platform/duilib/UIManager.h"
#include "platform/gdiplus/Gdiplus.h"

namespace Orvane {

void CUserPhotoUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    // The name matches in any letter case, and the value stays here instead of reaching the base
    // class.
    if (DuiLib::CDuiString(name).CompareNoCase(L"fixedimage") == 0) {
        m_fixedImage = value;
        return;
    }
    DuiLib::CControlUI::SetAttribute(name, value);
}

void CUserPhotoUI::PaintBkImage(HDC dc) {
    if (m_fixedImage.IsEmpty() || m_sBkImage.IsEmpty()) return;
    const DuiLib::CDuiString folder = DuiLib::CPaintManagerUI::GetResourcePath();
    Gdiplus::Graphics graphics(dc);
    Gdiplus::Image photo((folder + m_sBkImage).GetData());
    Gdiplus::Image overlay((folder + m_fixedImage).GetData());
    const Gdiplus::Rect into(m_rcItem.left, m_rcItem.top, GetWidth(), GetHeight());
    // The photo is drawn first, since the overlay has to cover it.
    graphics.DrawImage(&photo, into, 0, 0, static_cast<INT>(photo.GetWidth()), static_cast<INT>(photo.GetHeight()),
                       Gdiplus::UnitPixel);
    graphics.DrawImage(&overlay, into, 0, 0, static_cast<INT>(overlay.GetWidth()),
                       static_cast<INT>(overlay.GetHeight()), Gdiplus::UnitPixel);
}

}  // namespace Orvane
