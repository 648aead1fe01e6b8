#pragma once
// CSearchTxtUI ("SearchTxt"): a search field that shows a grey placeholder while empty and
// unfocused, never hands the placeholder out as its text, and puts a frame image on its
// parent (a horizontal layout) for the normal, hovered and focused looks. With "limitchars"
// a typed character of that list (a blank never counts) is dropped and the window told
// through "editinvalidcharacter"; any other character, and losing the focus, send
// "editrestornormal".
#include <string>

#include "platform/duilib/UIEdit.h"

namespace Orvane {

class CSearchTxtUI : public DuiLib::CEditUI {
public:
    static constexpr DWORD kTextColor = 0xFF000000;
    static constexpr DWORD kPlaceholderColor = 0xFF999999;
    static constexpr const wchar_t* kNormalFrame = L"file='..\\Image\\ic_input.png' source='0,0,40,30' corner='5,5,5,5'";
    static constexpr const wchar_t* kHotFrame = L"file='..\\Image\\ic_input.png' source='0,40,40,70' corner='5,5,5,5'";
    static constexpr const wchar_t* kFocusedFrame =
        L"file='..\\Image\\ic_input.png' source='0,40,40,70' corner='5,5,5,5'";

    CSearchTxtUI();

    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    DuiLib::CDuiString GetText() const override;
    void DoEvent(DuiLib::TEventUI& event) override;

    void setSearchText(const DuiLib::CDuiString& text);
    void showPlaceholder();
    // The grey text shown while the box is empty; drawn at once when it is showing.
    void setPlaceholder(const DuiLib::CDuiString& text);

    bool isPlaceholderShown() const { return m_placeholderShown; }
    const std::wstring& charLimit() const { return m_charLimit; }

private:
    void setPlaceholderFlag(bool shown);
    void frameParent(const wchar_t* image);
    // True when the event was handled completely.
    bool onFocusLost();
    void onFocusGained();
    // True when the character is refused (and the window was told).
    bool refuseCharacter(wchar_t ch);
    void notifyWindow(const wchar_t* type);

    DuiLib::CDuiString m_placeholder = L"search";
    bool m_placeholderShown = true;
    bool m_tracking = true;
    std::wstring m_charLimit;
};

}  // namespace Orvane
