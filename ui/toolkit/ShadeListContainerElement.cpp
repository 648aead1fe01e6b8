#include "ui/toolkit/ShadeListContainerElement.h"

#include <cwchar>
#include <cwctype>

namespace Orvane {

namespace {

// The hexadecimal number after the leading sign, up to the first other character.
DWORD signedHex(LPCTSTR value) {
    DWORD number = 0;
    if (value == nullptr || *value == 0) return 0;
    for (const wchar_t* p = value + 1; std::iswxdigit(*p); ++p) {
        const wchar_t c = *p;
        const DWORD digit = c <= L'9' ? c - L'0' : (std::towlower(c) - L'a' + 10);
        number = number * 16 + digit;
    }
    return number;
}

}  // namespace

CShadeListContainerElement::CShadeListContainerElement() {
    m_renameLocked = false;
    m_reserved = 0;
}

LPVOID CShadeListContainerElement::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"ShadeListContainerElement") == 0) {
        return static_cast<CShadeListContainerElement*>(this);
    }
    return BaseContainerElement::GetInterface(name);
}

void CShadeListContainerElement::SetAttribute(LPCTSTR name, LPCTSTR value) {
    const std::wstring n = name == nullptr ? L"" : name;
    DWORD* target = n == L"shadecolor"         ? &m_shadeColor
                    : n == L"shadecolor2"      ? &m_shadeColor2
                    : n == L"singularrowcolor" ? &m_singularRowColor
                    : n == L"dualrowcolor"     ? &m_dualRowColor
                                               : nullptr;
    if (target != nullptr) *target = signedHex(value);
    if (!RememberIfTaken(target != nullptr, name, value)) CListContainerElementUI::SetAttribute(name, value);
}

void CShadeListContainerElement::DrawItemBk(HDC dc, const RECT& item) {
    DuiLib::TListInfoUI* info = m_pOwner == nullptr ? nullptr : m_pOwner->GetListInfo();
    if (info == nullptr) return;
    DWORD color = m_iIndex % 2 == 0 ? m_singularRowColor : m_dualRowColor;
    if ((m_uButtonState & DuiLib::UISTATE_HOT) != 0 && info->dwHotBkColor != 0) color = info->dwHotBkColor;
    if (m_bSelected && info->dwSelectedBkColor != 0) color = info->dwSelectedBkColor;
    if (!IsEnabled()) color = info->dwDisabledBkColor;
    if (color != 0) DuiLib::CRenderEngine::DrawColor(dc, item, GetAdjustColor(color));
    if (shadePercent >= 1 && shadePercent <= 100) {
        RECT fill = item;
        fill.right = fill.left + (item.right - item.left) * shadePercent / 100;
        if (m_shadeColor != 0 && m_shadeColor2 != 0) {
            DuiLib::CRenderEngine::DrawGradient(dc, fill, m_shadeColor, m_shadeColor2, false, 100);
        } else if (m_shadeColor != 0) {
            DuiLib::CRenderEngine::DrawColor(dc, fill, GetAdjustColor(m_shadeColor));
        }
    }
    if (info->dwLineColor != 0) {
        DuiLib::CRenderEngine::DrawLine(dc, DuiLib::MakeRect(item.left, item.bottom - 1, item.right, item.bottom - 1), 1,
                                        GetAdjustColor(info->dwLineColor));
    }
}

}  // namespace Orvane
