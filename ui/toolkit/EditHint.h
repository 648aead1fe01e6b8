#pragma once
// The hint a window shows over a rename edit that refused a character: a tooltip window
// ("tooltips_class32", made on first use, owned by the window) whose one tool sits at the
// edit's rectangle as the edit reports it (left and right in wParam, top and bottom in
// lParam). "richeditcharacterexcced" shows "common_tooltip_maxchar",
// "richeditinvalidcharacter" shows "common_tooltip_character" and the refused characters
// in brackets, "richeditrestornormal" hides it. Interface thread only.
#include <string>

#include "platform/duilib/UIDefine.h"
#include "platform/win32/Tooltips.h"

namespace Orvane {

class EditHint {
public:
    explicit EditHint(HWND owner) : m_owner(owner) {}
    ~EditHint();
    EditHint(const EditHint&) = delete;
    EditHint& operator=(const EditHint&) = delete;

    // True when the notification was one of the three.
    bool handle(const DuiLib::TNotifyUI& msg);
    // Null until the first hint.
    HWND window() const { return m_hint; }

private:
    void show(const DuiLib::TNotifyUI& msg, const std::wstring& text);

    HWND m_owner;
    HWND m_hint = nullptr;
    TOOLINFOW m_info{};
    std::wstring m_text;
};

}  // namespace Orvane
