#pragma once
// CRenameRichEditUI: the in-place name edit of file rows and picker rows. The full name
// lives in its tooltip; while not edited (mouse off) it shows the name cut with an end
// ellipsis, once editing starts the whole name with the part before the extension
// selected. It drops characters of its "limitchars" list (never a space) and characters
// past the text limit, and tells its window through "richeditinvalidcharacter",
// "richeditcharacterexcced" and "richeditrestornormal" so the window can show a hint.
#include <string>

#include "platform/duilib/UIRichEdit.h"

namespace Orvane {

class CRenameRichEditUI : public DuiLib::CRichEditUI {
public:
    CRenameRichEditUI() = default;
    ~CRenameRichEditUI() override = default;

    LPVOID GetInterface(LPCTSTR name) override;
    void DoEvent(DuiLib::TEventUI& event) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void DoPaint(HDC dc, const RECT& paint) override;
    HRESULT TxSendMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    const std::wstring& invalidCharacters() const { return m_invalidChars; }
    bool isPaintedWhileEditing() const { return m_paintedWhileEditing; }

private:
    HRESULT onChar(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
    HRESULT onReturn(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool isInvalid(wchar_t ch) const;
    // wParam = left | right << 16, lParam = top | bottom << 16.
    void notifyWithRect(LPCTSTR type);
    void notify(LPCTSTR type);
    // Selects from the start to the last "." (everything without one).
    void selectBaseName();
    void hideParentTooltip();
    void onSetFocus();
    void onKillFocus();

    bool m_paintedWhileEditing = false;
    std::wstring m_invalidChars;
};

}  // namespace Orvane
