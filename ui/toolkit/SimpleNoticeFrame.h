#pragma once
// SimpleNoticeFrame: a one-line notice in a strip of the main window, under the page area
// right of the left navigation, for five seconds: green for success, yellow for a warning,
// red for a failure. It is no window of its own; it works on the main window's controls
// ("mianFrame_NoticeArea", "text_simpleNoticeMsg") through its paint manager and starts the
// main window's timer 2, on which the main window calls hide. Cheap to make per notice.
// Interface thread only.
#include <string>

#include "foundation/LangText.h"
#include "platform/duilib/UIManager.h"

namespace Orvane {

// The "MSGDESC" text of msgKey used as a format for the arguments; each argument is
// checked against its conversion, and the result holds at most 1023 characters.
template <class... Args>
std::wstring formatMsgDesc(const std::wstring& msgKey, const Args&... args) {
    return globalLangText().getMsgDesc(msgKey, args...);
}

class SimpleNoticeFrame {
public:
    enum Kind { Success = 0, Information = 1, Warning = 3, Failure = 4 };
    static constexpr UINT_PTR kHideTimer = 2;
    static constexpr UINT kShowMs = 5000;
    static constexpr int kFont = 12;
    static constexpr int kInitialAvailableWidth = 720;

    explicit SimpleNoticeFrame(DuiLib::CPaintManagerUI* mainPaintManager);
    virtual ~SimpleNoticeFrame() = default;

    // The "MSGDESC" text of msgKey formatted with the arguments, shown as a notice of kind.
    template <class... Args>
    void show(int kind, const std::wstring& msgKey, const Args&... args) {
        showText(formatMsgDesc(msgKey, args...), kind);
    }
    void showText(const std::wstring& text, int kind);
    // Places and sizes the strip for the main window's current size.
    void relayout();
    void hide();

    int availableWidth() const { return m_availableWidth; }

    // The text fitted into a strip availableWidth wide: the first line, cut with "..." when
    // it is too wide, and the label width it needs.
    static std::wstring fitText(const std::wstring& text, int availableWidth, int fontSize, int& labelWidth);

private:
    DuiLib::CPaintManagerUI* m_pm;
    int m_availableWidth = kInitialAvailableWidth;
};

}  // namespace Orvane
