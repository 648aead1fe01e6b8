/*
 * Gives file pages shared helpers for text, selection, scrolling, paging, row building and
 * breadcrumb clicks. Several take a plain container and find out by dynamic_cast whether it is a
 * tile view or a list, so a caller need not know which view is showing. The larger helpers build
 * on the smaller ones: fillFileView makes its rows with buildFileItem, and selectFileRow scrolls
 * through selectRowInView. The free functions keep no state between calls; NamedControls remembers
 * the controls it has found.
 */
#include "ui/spaces/PageControls.h"

#include <cwctype>

#include "foundation/LangText.h"
#include "foundation/StrUtil.h"
#include "platform/duilib/UIMenu.h"
#include "foundation/LogAssist.h"
#include "platform/duilib/UIButton.h"
#include "platform/duilib/UIDlgBuilder.h"
#include "ui/toolkit/CustomList.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"
#include "ui/toolkit/GroupButton.h"
#include "ui/toolkit/MyFileElement.h"
#include "ui/toolkit/SelectDialog.h"
#include "ui/toolkit/TileLayoutList.h"

namespace Orvane {

std::wstring commonText(const wchar_t* key) { return globalLangText().getCommonText(key); }

bool equalsNoCase(const std::wstring& a, const wchar_t* b) {
    const std::wstring other(b);
    // Equal lengths are required first, which keeps other[i] in range in the loop.
    if (a.size() != other.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(a[i]) != std::towlower(other[i])) return false;
    }
    return true;
}

std::wstring trimmedText(const std::wstring& text) { return trimmed(text); }

// Searching backwards from position 0 can only match at the start, so the rest of the text is
// never scanned. An empty prefix matches every text.
bool startsWith(const std::wstring& text, const wchar_t* prefix) { return text.rfind(prefix, 0) == 0; }

// Empty parts are kept, so n separators give n + 1 parts: "a__b" split at '_' gives "a", "" and
// "b", and an empty text gives one empty part.
std::vector<std::wstring> splitAt(const std::wstring& text, wchar_t separator) {
    std::vector<std::wstring> parts;
    size_t from = 0;
    for (size_t at = text.find(separator); at != std::wstring::npos; at = text.find(separator, from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(text.substr(from));
    return parts;
}

void setMenuItemsVisible(DuiLib::CMenuWnd* menu, std::initializer_list<int> ids, bool visible) {
    for (int id : ids) {
        if (DuiLib::CMenuItemUI* item = menu->FindItemById(id)) item->SetVisible(visible);
    }
}

bool isBackupFolder(const FILE_DIR_INFO& node) { return node.extraType == L"computer" || node.extraType == L"disk"; }

namespace {
// toggleSortArrow compares the icon's normal image with this text to learn the current direction,
// so the image string doubles as the sort state.
constexpr const wchar_t* kArrowUp = L"file='..\\Image\\ic_tab_head_arrowup.png' source='0,0,6,6'";
constexpr const wchar_t* kArrowUpHot = L"file='..\\Image\\ic_tab_head_arrowup.png' source='0,16,6,22'";
constexpr const wchar_t* kArrowDown = L"file='..\\Image\\ic_tab_head_arrowdown.png' source='0,0,6,6'";
constexpr const wchar_t* kArrowDownHot = L"file='..\\Image\\ic_tab_head_arrowdown.png' source='0,16,6,22'";
}  // namespace

void selectRowInView(CCustomListUI* list, int index) {
    DuiLib::CControlUI* row = list != nullptr ? list->GetItemAt(index) : nullptr;
    if (row == nullptr) return;
    list->SelectItem(index);
    const int height = row->GetFixedHeight() > 0 ? row->GetFixedHeight() : row->GetHeight();
    // Takes all rows to be as high as this one: row 5 at height 40 scrolls to 200, which asks for
    // the row at the top of the view. The horizontal position is kept.
    list->SetScrollPos(SIZE{list->GetScrollPos().cx, index * height});
}

bool selectFileRow(CCustomListUI* list, const std::function<bool(const FILE_DIR_INFO&)>& matches) {
    if (list == nullptr) return false;
    for (int i = 0; i < list->GetCount(); ++i) {
        auto* row = dynamic_cast<CMyFileElementUI*>(list->GetItemAt(i));
        // Rows that are not file elements are passed over but still count in the index.
        if (row == nullptr || !matches(row->node())) continue;
        selectRowInView(list, i);
        return true;
    }
    return false;
}

bool toggleSortArrow(DuiLib::CButtonUI* icon) {
    // A hidden icon always starts ascending; a visible one flips. The icon is not shown here, so
    // the caller must make it visible or every call returns true.
    const bool ascending = !icon->IsVisible() || DuiLib::CDuiString(icon->GetNormalImage()).CompareNoCase(kArrowUp) != 0;
    icon->SetNormalImage(ascending ? kArrowUp : kArrowDown);
    icon->SetHotImage(ascending ? kArrowUpHot : kArrowDownHot);
    icon->SetPushedImage(ascending ? kArrowUpHot : kArrowDownHot);
    return ascending;
}

bool scrolledToNextPage(const PageParam& page, int64_t total, const DuiLib::TNotifyUI& msg) {
    // With offset 0, limit 50 and total 120 more rows remain; at offset 100 the page reaches 150
    // and nothing further is loaded.
    if (page.offset + static_cast<int64_t>(page.limit) >= total) return false;
    // True once lParam is within 100 of wParam: for 1000, from 900 on. The signed casts let a
    // wParam below 100 go negative instead of wrapping to a huge number.
    return static_cast<int64_t>(msg.lParam) >= static_cast<int64_t>(msg.wParam) - 100;
}

// Gives the address of the array the view itself hands out, not a copy, so it must not outlive the
// view. Null for a null view or another kind of container.
const DuiLib::CStdValArray* selectedIndexesOf(DuiLib::CContainerUI* view) {
    if (auto* tiles = dynamic_cast<CTileLayoutListUI*>(view)) return &tiles->GetSelects();
    if (auto* list = dynamic_cast<CCustomListUI*>(view)) return &list->GetSelects();
    return nullptr;
}

void selectAllRows(DuiLib::CContainerUI* view, bool select) {
    if (auto* tiles = dynamic_cast<CTileLayoutListUI*>(view)) {
        tiles->selectAll(select);
    } else if (auto* list = dynamic_cast<CCustomListUI*>(view)) {
        list->selectAll(select);
    }
}

void scrollToTop(DuiLib::CContainerUI* view) {
    if (view != nullptr) view->SetScrollPos(SIZE{view->GetScrollPos().cx, 0});
}

// The view may be null or of another kind, but row is used unchecked and must exist.
void editNameAtTop(DuiLib::CContainerUI* view, BaseContainerElement* row) {
    scrollToTop(view);
    selectAllRows(view, false);
    row->startRename();
}

void leaveFileView(DuiLib::CContainerUI* view) {
    if (view == nullptr) return;
    // A cross-cast: the drop target is a separate base of the view's class, so views without it
    // are simply skipped. The drag window is closed before the rows go.
    if (auto* drops = dynamic_cast<FileListDropTarget*>(view)) {
        if (drops->dragWindow() != nullptr) drops->dragWindow()->Close();
    }
    view->RemoveAll();
}

// All the given lists and tiles share one hidden band window. The returned handle is the one to
// pass to destroySelectBand; null means no band was attached to any of them.
HWND attachSelectBand(DuiLib::CPaintManagerUI* pm, std::initializer_list<CCustomListUI*> lists,
                      std::initializer_list<CTileLayoutListUI*> tiles) {
    auto* band = new SelectDialog();
    if (pm == nullptr || !band->show(pm->GetPaintWindow(), POINT{0, 0})) {
        delete band;
        return nullptr;
    }
    HWND window = band->GetHWND();
    ::ShowWindow(window, SW_HIDE);
    for (CCustomListUI* list : lists) {
        if (list != nullptr) list->SetSelectWnd(band, window, &band->paintManager());
    }
    for (CTileLayoutListUI* tile : tiles) {
        if (tile != nullptr) tile->setSelectWnd(band, window, &band->paintManager());
    }
    return window;
}

void destroySelectBand(HWND band) {
    // The IsWindow test lets this be called after the window has already gone, for example
    // together with its owner.
    if (band != nullptr && ::IsWindow(band)) ::DestroyWindow(band);
}

DuiLib::CControlUI* NamedControls::named(const wchar_t* name) {
    auto found = m_named.find(name);
    if (found != m_named.end()) return found->second;
    DuiLib::CControlUI* control = findControl<DuiLib::CControlUI>(m_pm, name);
    // Only hits are remembered, so a control that does not exist yet is searched for again next
    // time. A remembered pointer is returned without a new lookup, so its control must still be
    // alive.
    if (control != nullptr) m_named[name] = control;
    return control;
}

void NamedControls::setVisible(const wchar_t* name, bool visible) {
    if (DuiLib::CControlUI* control = named(name)) control->SetVisible(visible);
}

CMyFileElementUI* buildFileItem(DuiLib::CPaintManagerUI* pm, const wchar_t* skin, const FILE_DIR_INFO& node,
                                UserContext* context) {
    DuiLib::CDialogBuilder builder;
    DuiLib::CControlUI* built = builder.Create(skin, nullptr, DialogBuilderCallbackImpl::getInstance(), pm, nullptr);
    auto* item = dynamic_cast<CMyFileElementUI*>(built);
    if (item == nullptr) {
        // A skin whose root is not a file element is destroyed here; otherwise the caller owns the
        // item until a container takes it.
        delete built;
        return nullptr;
    }
    item->setNode(node, context);
    return item;
}

void fillFileView(DuiLib::CPaintManagerUI* pm, DuiLib::CContainerUI* view, const wchar_t* skin,
                  const std::list<FILE_DIR_INFO>& nodes, UserContext* context, bool firstPage, const char* function,
                  const char* module, const std::function<void(CMyFileElementUI*)>& fill) {
    if (view == nullptr) return;
    // Only the first page replaces the old rows; later pages are appended.
    if (view->GetCount() > 0 && firstPage) view->RemoveAll();
    for (const FILE_DIR_INFO& node : nodes) {
        CMyFileElementUI* item = buildFileItem(pm, skin, node, context);
        if (item == nullptr) continue;
        // Runs before the row joins the view, and the row is deleted if Add fails, so fill must
        // not keep the pointer.
        fill(item);
        if (!view->Add(item)) {
            delete item;
            CLogAssist::WriteLog(function, __LINE__, module, LOG_ERROR, -1, "add node failed.");
        }
    }
}

// Menu keys are decided by the message type, the other keys by their third part.
// "groupMain_12_click" splits into three parts and opens folder 12; a "groupSub_" click is logged
// but opens nothing.
void routeBreadcrumbKey(CGroupButtonUI* group, const std::wstring& key, DuiLib::TNotifyUI& msg,
                        const std::function<void(int64_t folderId)>& open, const char* function,
                        const char* module) {
    if (startsWith(key, L"groupMenu_")) {
        const std::wstring type = msg.sType.GetData();
        if (type != L"click" && type != L"menuadded" && type != L"menuitemclick") return;
        if (group == nullptr) return;
        // A chosen menu item is turned into its folder id through the group; the other two message
        // types go to the group itself.
        if (type == L"menuitemclick") {
            open(group->getItem(CGroupButtonUI::menuIndexOf(msg)).nodeId);
        } else {
            group->onNotify(msg);
        }
        return;
    }
    const bool main = startsWith(key, L"groupMain_");
    if (!main && !startsWith(key, L"groupSub_")) return;
    const std::vector<std::wstring> parts = splitAt(key, L'_');
    // The size test must come first, since parts[2] here and parts[1] below rely on it.
    if (parts.size() < 3 || parts[2] != L"click") return;
    CLogAssist::WriteLog(function, __LINE__, module, LOG_EVENT, 0, "executeFunc %s", wideToUtf8(key).c_str());
    if (main) open(wstringToInt64(parts[1]));
}

// The search begins at the parent, so control itself is never tested: with levels 2 only the
// parent and grandparent are tried.
CMyFileElementUI* fileRowAbove(DuiLib::CControlUI* control, int levels) {
    DuiLib::CControlUI* at = control;
    for (int i = 0; at != nullptr && i < levels; ++i) {
        at = at->GetParent();
        if (auto* row = dynamic_cast<CMyFileElementUI*>(at)) return row;
    }
    return nullptr;
}

}  // namespace Orvane
