#pragma once
// Small helpers the file pages share: finding their controls by name, the test of a backup
// folder and the process-wide slot of a page manager.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "foundation/FileRecords.h"
#include "foundation/PageRecords.h"
#include "platform/duilib/UIControl.h"
#include "platform/duilib/UIManager.h"

namespace DuiLib {
class CButtonUI;
class CContainerUI;
class CMenuWnd;
}  // namespace DuiLib

namespace Orvane {

class BaseContainerElement;
class CGroupButtonUI;
class CMyFileElementUI;
class CCustomListUI;
class CTileLayoutListUI;

// The named control when it has that class; null otherwise (or without a manager).
template <class Control>
Control* findControl(DuiLib::CPaintManagerUI* pm, const wchar_t* name) {
    return pm == nullptr ? nullptr : dynamic_cast<Control*>(pm->FindControl(name));
}

// The text of the key in the [COMMON] section of the interface language.
std::wstring commonText(const wchar_t* key);
bool equalsNoCase(const std::wstring& a, const wchar_t* b);
// The text without leading and trailing white space.
std::wstring trimmedText(const std::wstring& text);
bool startsWith(const std::wstring& text, const wchar_t* prefix);
// The parts between the separators (an empty text gives one empty part).
std::vector<std::wstring> splitAt(const std::wstring& text, wchar_t separator);
// Hides or shows the menu items of those ids that the menu has.
void setMenuItemsVisible(DuiLib::CMenuWnd* menu, std::initializer_list<int> ids, bool visible);

// A page's breadcrumb bar: its menu ("groupMenu_...") opens, and a hidden level chosen in it
// opens that folder through open, as a click on a shown level ("groupMain_<id>_click") does.
// Level clicks (also "groupSub_..." ones, which open nothing) are logged under the page's
// function and module names. Other keys are left alone.
void routeBreadcrumbKey(CGroupButtonUI* group, const std::wstring& key, DuiLib::TNotifyUI& msg,
                        const std::function<void(int64_t folderId)>& open, const char* function,
                        const char* module);

// Selects the list's row at index and scrolls it to the top of the view.
void selectRowInView(CCustomListUI* list, int index);
// Selects and scrolls to the first file row whose node matches; false when none does.
bool selectFileRow(CCustomListUI* list, const std::function<bool(const FILE_DIR_INFO&)>& matches);

// Flips a column's sort arrow: up (true, ascending) unless it shows up already.
bool toggleSortArrow(DuiLib::CButtonUI* icon);

// Whether a scroll notification of a file view (wParam its range, lParam its position) came
// within a hundred pixels of the end while rows are left after the page shown.
bool scrolledToNextPage(const PageParam& page, int64_t total, const DuiLib::TNotifyUI& msg);

// The indexes of the selected rows of a file view (a list or tiles); null for another view.
const DuiLib::CStdValArray* selectedIndexesOf(DuiLib::CContainerUI* view);
// Selects (or clears) every row of a file view (a list or tiles), as its "select all" does.
void selectAllRows(DuiLib::CContainerUI* view, bool select = true);
// Scrolls a view back to its top.
void scrollToTop(DuiLib::CContainerUI* view);
// Scrolls a file view to its top, clears its selection and opens the name editor of row.
void editNameAtTop(DuiLib::CContainerUI* view, BaseContainerElement* row);
// The file view left for the other one: its drag window closes and its rows go.
void leaveFileView(DuiLib::CContainerUI* view);

// The selection band of a page's file views, made once: shown and hidden so it exists, then
// handed to every list and tile list given (null ones skipped). Null when it cannot be made.
HWND attachSelectBand(DuiLib::CPaintManagerUI* pm, std::initializer_list<CCustomListUI*> lists,
                      std::initializer_list<CTileLayoutListUI*> tiles);
// Destroys a band attachSelectBand made; none, or one gone already: nothing.
void destroySelectBand(HWND band);

// A page's own controls by name, looked up in the window once: a lookup by name walks the
// whole control tree, rows included.
class NamedControls {
public:
    explicit NamedControls(DuiLib::CPaintManagerUI* pm) : m_pm(pm) {}
    DuiLib::CControlUI* named(const wchar_t* name);
    void setVisible(const wchar_t* name, bool visible);

private:
    DuiLib::CPaintManagerUI* m_pm;
    std::map<std::wstring, DuiLib::CControlUI*> m_named;
};

// One row or tile of the item skin holding the node; null when the skin gives none.
CMyFileElementUI* buildFileItem(DuiLib::CPaintManagerUI* pm, const wchar_t* skin, const FILE_DIR_INFO& node,
                                UserContext* context);

// Fills a file view with one row of the item skin per node (the first page empties it
// first); a row the view refuses is logged with the function's name and skipped.
void fillFileView(DuiLib::CPaintManagerUI* pm, DuiLib::CContainerUI* view, const wchar_t* skin,
                  const std::list<FILE_DIR_INFO>& nodes, UserContext* context, bool firstPage, const char* function,
                  const char* module, const std::function<void(CMyFileElementUI*)>& fill);

// The file row or tile that holds control, at most levels parents up; null when none does.
CMyFileElementUI* fileRowAbove(DuiLib::CControlUI* control, int levels);

// The folders of a whole-machine backup ("computer", "disk").
bool isBackupFolder(const FILE_DIR_INFO& node);

// getInstance builds the page on its first call; the destructor empties the slot.
template <class Page>
class PageSlot {
public:
    template <class Make>
    static Page* get(Make make) {
        if (instance_ == nullptr) instance_ = make();
        return instance_;
    }
    static void forget(Page* page) {
        if (instance_ == page) instance_ = nullptr;
    }

private:
    static inline Page* instance_ = nullptr;
};

}  // namespace Orvane
