#pragma once
// What the file pages (my files, team spaces, shared with me) share as page managers: their
// context and window, their controls by name, their boxes, the table from notify keys to
// handlers, the selection, the modal-busy flag and the folder shown as isCurDir answers it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/FileRecords.h"
#include "platform/duilib/UIContainer.h"
#include "platform/duilib/UIControl.h"
#include "platform/tomrel/TomrelRecords.h"
#include "ui/spaces/PageControls.h"
#include "ui/spaces/SpaceDialogs.h"
#include "ui/toolkit/SimpleNoticeFrame.h"

class UserContext;

namespace Orvane {

// The signed-in user's id in the context; -1 without one.
int64_t userIdOf(UserContext* ctx);
// The path record of a node of the context's space.
PathRecord pathIn(UserContext* ctx, int64_t id);
// Rows asked for per page (setting "PageLimit").
int pageLimitSetting();

// Page is the manager deriving from this, Interface the interface it implements.
template <class Page, class Interface>
class FilePageBase : public Interface {
public:
    bool isModalBusy() const { return m_modalBusy.load(std::memory_order_acquire); }
    const std::map<int64_t, UIFileNode>& selection() const { return m_selection; }

protected:
    typedef void (Page::*Handler)(DuiLib::TNotifyUI& msg);

    FilePageBase(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager, std::unique_ptr<SpaceDialogs> dialogs)
        : m_ctx(ctx), m_pm(paintManager), m_controls(paintManager), m_dialogs(std::move(dialogs)) {}

    // The selection band of the page's views, made on the first call.
    void attachBandOnce(std::initializer_list<CCustomListUI*> lists, std::initializer_list<CTileLayoutListUI*> tiles) {
        if (m_selectWindow == nullptr) m_selectWindow = attachSelectBand(m_pm, lists, tiles);
    }
    // Closes the page's open boxes and its selection band: first in the page's destructor.
    void closePageWindows() {
        m_dialogs.reset();
        destroySelectBand(m_selectWindow);
        m_selectWindow = nullptr;
    }

    void addHandlers(std::initializer_list<const wchar_t*> keys, Handler handler) {
        for (const wchar_t* key : keys) m_handlers[key] = handler;
    }
    // Runs the key's handler; false when the key has none.
    bool runHandler(const std::wstring& key, DuiLib::TNotifyUI& msg) {
        auto found = m_handlers.find(key);
        if (found == m_handlers.end()) return false;
        (static_cast<Page*>(this)->*found->second)(msg);
        return true;
    }

    DuiLib::CControlUI* named(const wchar_t* name) { return m_controls.named(name); }
    template <class Control>
    Control* find(const wchar_t* name) {
        return dynamic_cast<Control*>(named(name));
    }
    void setNamedVisible(const wchar_t* name, bool visible) { m_controls.setVisible(name, visible); }

    // A notice on the page's strip, the key's message filled with args.
    template <class... Args>
    void strip(int kind, const std::wstring& key, const Args&... args) {
        m_dialogs->notice(kind, key, formatMsgDesc(key, args...));
    }
    // Runs a modal step with the modal-busy flag set.
    void whileModal(const std::function<void()>& step) {
        m_modalBusy.store(true, std::memory_order_release);
        step();
        m_modalBusy.store(false, std::memory_order_release);
    }
    // whileModal as a step the shared helpers run.
    std::function<void(const std::function<void()>&)> modalStep() {
        return [this](const std::function<void()>& step) { whileModal(step); };
    }

    // The selection made anew from the view's selected rows of that class; a row still being
    // made (id -1) is left out.
    template <class Row>
    void selectRowsOf(DuiLib::CContainerUI* view) {
        m_selection.clear();
        const DuiLib::CStdValArray* selects = selectedIndexesOf(view);
        if (selects == nullptr) return;
        for (int i = 0; i < selects->GetSize(); ++i) {
            auto* row = dynamic_cast<Row*>(view->GetItemAt(*static_cast<int*>(selects->GetAt(i))));
            if (row == nullptr || row->node().id == -1) continue;
            m_selection[row->node().id] = UIFileNode{row->node(), row->userContext()};
        }
    }
    // Whether pt lies in a selected row of that class in the view; a row still being made
    // (id -1) counts only with unmadeRows.
    template <class Row>
    static bool inSelectedRow(DuiLib::CContainerUI* view, const POINT& pt, bool unmadeRows) {
        if (view == nullptr) return false;
        for (int i = 0; i < view->GetCount(); ++i) {
            auto* row = dynamic_cast<Row*>(view->GetItemAt(i));
            if (row == nullptr || !row->IsSelected() || (!unmadeRows && row->node().id == -1)) continue;
            if (DuiLib::PtInRect(row->GetPos(), pt)) return true;
        }
        return false;
    }

    // isCurDir is asked from the navigation's worker thread, so it answers from this copy of
    // the shown folder, published by the interface thread at each navigation, never from the
    // history. A page showing no folder publishes shown false.
    void publishShownFolder(bool shown, bool search, int64_t ownerId, int64_t folderId) {
        std::lock_guard<std::mutex> lock(m_shownMutex);
        m_shown = ShownFolder{shown, search, ownerId, folderId};
    }
    bool isShownFolder(int64_t ownerId, int64_t folderId, bool searchCounts) const {
        std::lock_guard<std::mutex> lock(m_shownMutex);
        return m_shown.shown && (searchCounts || !m_shown.search) && m_shown.ownerId == ownerId &&
               m_shown.folderId == folderId;
    }

    std::list<UIFileNode> selectedNodes() const {
        std::list<UIFileNode> nodes;
        for (const auto& entry : m_selection) nodes.push_back(entry.second);
        return nodes;
    }
    int64_t userId() const { return userIdOf(m_ctx); }
    PathRecord pathOf(UserContext* ctx, int64_t id) const { return pathIn(ctx, id); }
    int pageLimit() const { return pageLimitSetting(); }

    UserContext* m_ctx;
    DuiLib::CPaintManagerUI* m_pm;
    NamedControls m_controls;
    std::unique_ptr<SpaceDialogs> m_dialogs;
    std::map<std::wstring, Handler> m_handlers;
    std::map<int64_t, UIFileNode> m_selection;
    std::atomic<bool> m_modalBusy{false};
    HWND m_selectWindow = nullptr;

private:
    struct ShownFolder {
        bool shown = false;
        bool search = false;
        int64_t ownerId = 0;
        int64_t folderId = 0;
    };
    mutable std::mutex m_shownMutex;
    ShownFolder m_shown;
};

}  // namespace Orvane
