#pragma once
// ShareDialog: the base of the sharing dialogs. On top of CaptionDialog it owns the
// dialog's message boxes, finds controls by name and type, and ignores the maximise that
// a double click on the caption sends. Interface thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/toolkit/CaptionDialog.h"
#include "ui/toolkit/NoticeFrameMgr.h"

namespace Orvane {

class ShareDialog : public CaptionDialog {
public:
    ~ShareDialog() override;
    // The text keys of the boxes shown so far, oldest first.
    const std::vector<std::wstring>& shownNotices() const { return m_shown; }

protected:
    // Buttons 0 OK / 1 OK and Cancel, icon and mode as NoticeFrameMgr::showNotice; a modal
    // box answers whether OK was pressed, a modeless one false.
    bool notice(int buttons, int iconKind, int mode, const std::wstring& textKey, const std::wstring& titleKey = L"");
    void makeNotices();
    NoticeFrameMgr* notices() { return m_notices.get(); }

    DuiLib::CControlUI* find(const wchar_t* name) { return m_PaintManager.FindControl(name); }
    template <typename T>
    T* findAs(const wchar_t* name) {
        return dynamic_cast<T*>(m_PaintManager.FindControl(name));
    }
    void setShown(const wchar_t* name, bool visible);
    int windowHeight() const;
    // Same left, top and width; redrawn.
    void setWindowHeight(int height);
    // Runs the task behind the loading window over this dialog.
    void runLoading(std::function<void()> task);

    LRESULT OnSysCommand(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;

private:
    std::unique_ptr<NoticeFrameMgr> m_notices;
    std::vector<std::wstring> m_shown;
};

}  // namespace Orvane
