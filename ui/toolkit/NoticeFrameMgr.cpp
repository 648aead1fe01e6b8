#include "ui/toolkit/NoticeFrameMgr.h"

#include <algorithm>

#include "ui/toolkit/NoticeFrame.h"

namespace Orvane {

namespace {

bool windowOpen(const NoticeFrame* box) { return box->GetHWND() && IsWindow(box->GetHWND()); }

}  // namespace

NoticeFrameMgr::NoticeFrameMgr(HWND parent, UserContext* context) : m_parent(parent), m_context(context) {}

NoticeFrameMgr::~NoticeFrameMgr() {
    closeAll();
    // Whatever is still open goes now: its window first, then the object.
    for (auto* boxes : {&m_frames, &m_retired}) {
        for (NoticeFrame* box : *boxes) delete box;
        boxes->clear();
    }
}

int NoticeFrameMgr::showNotice(int buttons, int iconKind, int mode, bool changePasswordButton,
                               const std::wstring& titleKey, const std::wstring& textKey) {
    NoticeParam param;
    param.type = iconKind;
    param.title = titleKey;
    param.text = textKey;
    if (NoticeFrame* same = findSame(buttons, param, mode)) {
        // Closed now, deleted by closeAll: the box may still be running its modal loop.
        if (windowOpen(same)) same->SendMessage(WM_CLOSE);
    }
    auto* box = new NoticeFrame(m_parent, m_context);
    m_frames.push_back(box);
    box->Show(buttons, param, mode, changePasswordButton);
    return 0;
}

NoticeFrame* NoticeFrameMgr::findSame(int buttons, const NoticeParam& param, int mode) {
    auto same = std::find_if(m_frames.begin(), m_frames.end(), [&](NoticeFrame* box) {
        return box->getButtons() == buttons && box->getIconKind() == param.type && box->getTitleKey() == param.title &&
               box->getTextKey() == param.text && box->getMode() == mode;
    });
    if (same == m_frames.end()) return nullptr;
    NoticeFrame* box = *same;
    m_frames.erase(same);
    m_retired.push_back(box);
    return box;
}

void NoticeFrameMgr::deleteClosed(std::vector<NoticeFrame*>& boxes) {
    auto open = std::stable_partition(boxes.begin(), boxes.end(), windowOpen);
    for (auto it = open; it != boxes.end(); ++it) delete *it;
    boxes.erase(open, boxes.end());
}

void NoticeFrameMgr::closeAll() {
    for (auto* boxes : {&m_frames, &m_retired}) {
        for (NoticeFrame* box : *boxes) {
            if (windowOpen(box)) box->Close(IDCANCEL);
        }
        deleteClosed(*boxes);
    }
}

}  // namespace Orvane
