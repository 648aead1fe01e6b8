#include "ui/toolkit/ScaleImgButton.h"

#include <cwchar>

namespace Orvane {

CScaleImgButtonUI::CScaleImgButtonUI() : m_text(new CScaleButtonUI()), m_image(new CImgButtonUI()) {
    Add(m_text);
    Add(m_image);
    m_text->setPartner(this);
    m_image->setPartner(m_text);
    SetFixedWidth(kInitialWidth);
}

CScaleImgButtonUI::~CScaleImgButtonUI() { RemoveAll(); }

void CScaleImgButtonUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    if (std::wcscmp(name, L"name") == 0) {
        m_image->SetName(value);
        m_text->SetName(value);
        SetName(value);
    } else if (std::wcscmp(name, L"btnnormalimage") == 0) {
        m_image->SetAttribute(L"normalimage", value);
    } else if (std::wcscmp(name, L"btnhotimage") == 0) {
        m_image->SetAttribute(L"hotimage", value);
    } else if (std::wcscmp(name, L"addwidth") == 0) {
        m_addWidth = static_cast<int>(std::wcstol(value, nullptr, 10));
        m_text->setAddWidth(m_addWidth);
        m_image->SetFixedWidth(m_addWidth);
    } else {
        m_text->SetAttribute(name, value);
    }
}

void CScaleImgButtonUI::SetText(LPCTSTR text) { m_text->SetText(text); }

void CScaleImgButtonUI::SetToolTip(LPCTSTR text) {
    m_text->SetToolTip(text);
    m_image->SetToolTip(text);
}

}  // namespace Orvane
