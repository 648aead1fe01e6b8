#pragma once
// The message box of the invite area and of the link mail dialog: a rich edit that shows
// a grey placeholder while empty, takes up to 2000 characters once entered, and breaks
// the line on Enter. Interface thread.
#include <string>

namespace DuiLib {
class CRichEditUI;
}

namespace Orvane {

class MessageBoxText {
public:
    MessageBoxText(DuiLib::CRichEditUI* box, std::wstring placeholder)
        : m_box(box), m_placeholder(std::move(placeholder)) {}

    // A remembered message, or the placeholder when it is empty.
    void showMessage(const std::wstring& message);
    void showPlaceholder();
    // Entering: the placeholder goes, black text, at most 2000 characters.
    void enter();
    // Leaving: the placeholder comes back on an empty box; true when it holds text.
    bool leave();
    void newLine();
    // The typed message; empty while the placeholder shows.
    std::wstring message() const;

private:
    DuiLib::CRichEditUI* m_box;
    std::wstring m_placeholder;
};

}  // namespace Orvane
