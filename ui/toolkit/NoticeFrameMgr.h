#pragma once
// NoticeFrameMgr: the message boxes of one owning window. It opens each box, closes an
// identical one still open, and deletes its boxes when the owner goes away. Boxes are
// never deleted while their window is open (a modal box may still be running); such a box
// is closed and deleted by a later closeAll or by the manager's destructor.
// Interface thread only.
#include <string>
#include <vector>

#include "platform/win32/Window.h"
#include "ui/toolkit/NoticeParam.h"

class UserContext;

namespace Orvane {

class NoticeFrame;

class NoticeFrameMgr {
public:
    NoticeFrameMgr(HWND parent, UserContext* context);
    ~NoticeFrameMgr();
    NoticeFrameMgr(const NoticeFrameMgr&) = delete;
    NoticeFrameMgr& operator=(const NoticeFrameMgr&) = delete;

    // Shows a box (modal: returns when it closed; read NoticeFrame::answer()). A box with
    // the same buttons, kind, keys and mode that is still open is closed first. Always 0.
    int showNotice(int buttons, int iconKind, int mode, bool changePasswordButton, const std::wstring& titleKey,
                   const std::wstring& textKey);
    // The first box equal to the request, taken off the list (it is closed by the caller
    // and deleted once its window is gone); null when there is none.
    NoticeFrame* findSame(int buttons, const NoticeParam& param, int mode);
    // Deletes every box whose window is gone; asks the others to close.
    void closeAll();

    const std::vector<NoticeFrame*>& frames() const { return m_frames; }

private:
    void deleteClosed(std::vector<NoticeFrame*>& boxes);

    HWND m_parent;
    UserContext* m_context;
    std::vector<NoticeFrame*> m_frames;
    std::vector<NoticeFrame*> m_retired;  // taken out by findSame, not yet deleted
};

}  // namespace Orvane
