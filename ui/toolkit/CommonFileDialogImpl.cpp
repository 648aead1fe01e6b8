/*
 * Shows a tree of folders and hands the selected rows to a callback. Each tree node carries a row,
 * and the row's own notify object lists, names, creates and deletes for it. Expanding inserts
 * child nodes and collapsing drops them, so postponed work travels as a posted message with the
 * row's address and looks the node up on arrival. The confirming buttons deliver the selection
 * first and close the window afterwards. The data source must be set before showing, because the
 * tree is filled while the window is being created.
 */
#include "ui/toolkit/CommonFileDialogImpl.h"

#include <algorithm>
#include <cwctype>

#include "foundation/LangText.h"
#include "platform/duilib/UIButton.h"
#include "platform/duilib/UILabel.h"
#include "platform/duilib/UIServices.h"
#include "platform/win32/Timers.h"
#include "ui/toolkit/CaptionHitTest.h"
#include "ui/toolkit/CommonFileDialogTreeNode.h"
#include "ui/toolkit/CommonLoadingFrame.h"
#include "ui/toolkit/NameEdit.h"
#include "ui/toolkit/RenameRichEdit.h"
#include "ui/toolkit/SimpleNoticeFrame.h"

namespace Orvane {

namespace {

// The wParam is a row's address, which the handler only compares with the rows in the tree.
constexpr UINT kRemoveMessage = WM_USER + 11;
const wchar_t kTreeItemSkin[] = L"CommonFileDialogTreeViewItem.xml";
const wchar_t kNoticeArea[] = L"mianFrame_NoticeArea";

// The size test must come first, since std::equal reads as many characters from b as a has. "Docs"
// and "docs" are equal here.
bool sameNameIgnoringCase(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towlower(x) == std::towlower(y);
           });
}

}  // namespace

// Reached through WindowImplBase::Notify, so these handlers see only what Notify below passes on.
DUI_BEGIN_MESSAGE_MAP(CommonFileDialog::Impl, DuiLib::WindowImplBase)
    DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, CommonFileDialog::Impl::OnClick)
    DUI_ON_MSGTYPE(DUI_MSGTYPE_ITEMDBCLICK, CommonFileDialog::Impl::onItemDoubleClick)
    DUI_ON_MSGTYPE(DUI_MSGTYPE_ITEMCLICK, CommonFileDialog::Impl::onItemClick)
    DUI_ON_MSGTYPE(DUI_MSGTYPE_KILLFOCUS, CommonFileDialog::Impl::onKillFocus)
    DUI_ON_MSGTYPE(DUI_MSGTYPE_RETURN, CommonFileDialog::Impl::onReturn)
DUI_END_MESSAGE_MAP()

CommonFileDialog::Impl::Impl(const std::wstring& skinFolder, HWND parent, const std::wstring& okText,
                             const std::wstring& className, const std::wstring& caption, const std::wstring& title,
                             const std::wstring& titleTooltip, const CommonFileDialogItemPtr& root)
    : m_skinFolder(skinFolder),
      m_parent(parent),
      m_root(root),
      m_title(title),
      m_titleTooltip(titleTooltip),
      m_okText(okText),
      m_className(className),
      m_caption(caption) {}

CommonFileDialog::Impl::~Impl() = default;

// Releases this object's hold on the previous source; a listing still running behind a loading
// frame has its own reference to it.
void CommonFileDialog::Impl::setNotify(ICommonFileDialogNotify* notify) { m_notify.reset(notify); }

DuiLib::CControlUI* CommonFileDialog::Impl::find(LPCTSTR name) { return m_PaintManager.FindControl(name); }

// A name the skin does not contain is ignored, so a skin may leave out any of these controls.
void CommonFileDialog::Impl::setVisible(LPCTSTR name, bool visible) {
    if (DuiLib::CControlUI* control = find(name)) control->SetVisible(visible);
}

// The common start of show and showModal. Create also runs InitWindow, so the tree already has its
// first rows when the texts are applied.
bool CommonFileDialog::Impl::createWindow(const Callback& callback) {
    // Confirmation would have nobody to tell.
    if (!callback) return false;
    // Each showing starts with no outcome.
    m_result = CommonFileDialog::kResultCancel;
    m_operation = CommonFileDialog::kOperationNone;
    m_selection.clear();
    if (Create(m_parent, m_caption.c_str(), kStyle, WS_EX_WINDOWEDGE) == nullptr) return false;
    applyTexts();
    // confirm calls this without testing it, relying on the refusal of an empty callback above.
    m_callback = callback;
    return true;
}

// Runs after Create because the controls exist only once the skin has been built. An empty text
// leaves the skin's own in place.
void CommonFileDialog::Impl::applyTexts() {
    if (DuiLib::CControlUI* title = find(L"CommonFileDialog_label_title")) {
        if (!m_title.empty()) title->SetText(m_title.c_str());
        if (!m_titleTooltip.empty()) title->SetToolTip(m_titleTooltip.c_str());
    }
    if (DuiLib::CControlUI* ok = find(L"CommonFileDialog_button_ok")) {
        if (!m_okText.empty()) ok->SetText(m_okText.c_str());
    }
    // A flag word of 14 is 8 + 4 + 2 and so shows the button; 6 would hide it.
    setVisible(L"CommonFileDialog_button_cancel", (m_flags & CommonFileDialog::kCancelShown) != 0);
}

// Mode 2 shows copy and move, 3 shows ok and 4 shows none of the three, with cancel visible in
// each case. Any other value changes nothing.
void CommonFileDialog::Impl::applyButtonMode(int mode) {
    if (mode != CommonFileDialog::kModeCopyMove && mode != CommonFileDialog::kModeOk &&
        mode != CommonFileDialog::kModeNone) {
        return;
    }
    setVisible(L"CommonFileDialog_button_copy", mode == CommonFileDialog::kModeCopyMove);
    setVisible(L"CommonFileDialog_button_move", mode == CommonFileDialog::kModeCopyMove);
    setVisible(L"CommonFileDialog_button_ok", mode == CommonFileDialog::kModeOk);
    setVisible(L"CommonFileDialog_button_cancel", true);
}

void CommonFileDialog::Impl::show(const Callback& callback, const std::shared_ptr<Impl>& self) {
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) return;
    if (!createWindow(callback)) return;
    // From here the object keeps itself alive until OnFinalMessage. It is set after creation
    // succeeded, so a failed attempt leaves no reference that nothing would release.
    m_self = self;
    CenterWindow();
    ShowWindow(true);
}

int CommonFileDialog::Impl::showModal(const Callback& callback, int buttonMode) {
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) return CommonFileDialog::kResultNoWindow;
    if (!createWindow(callback)) return CommonFileDialog::kResultNoWindow;
    // Comes after createWindow, so that the mode overrides the cancel button's visibility taken
    // from the flags.
    applyButtonMode(buttonMode);
    CenterWindow();
    ShowModal();
    // The stored result is returned instead of the modal loop's own value. It starts as cancel, so
    // a window closed by other means than its buttons reports -1.
    return m_result;
}

// Letting go of the self-reference must stay the last step: if it is the only one left, the object
// is deleted as this method returns, and no member may be touched after that.
void CommonFileDialog::Impl::OnFinalMessage(HWND hwnd) {
    WindowImplBase::OnFinalMessage(hwnd);
    // The controls go with the window; with a null tree, findNode and confirm stop early instead
    // of walking it.
    m_tree = nullptr;
    m_autoExpand.clear();
    // A modeless window frees its object once, here; the front may be gone already.
    std::shared_ptr<Impl> self = std::move(m_self);
}

// Serves both the dialog's own skin and the row skin, since insertRow passes this object to the
// builder as its callback.
DuiLib::CControlUI* CommonFileDialog::Impl::CreateControl(LPCTSTR className) {
    const std::wstring name = className == nullptr ? L"" : className;
    if (name == L"CommonFileDialogTreeNode") return new CommonFileDialogTreeNode();
    if (name == L"NameEdit") return new CNameEditUI();
    if (name == L"MyFilesRichEditUI") return new CRenameRichEditUI();
    return nullptr;
}

// Fills the first level only. With a root, that one row is inserted and its children wait for an
// expansion; without one, the source is asked for the children of a null row, and a nonzero answer
// leaves the tree empty.
void CommonFileDialog::Impl::InitWindow() {
    DuiLib::CControlUI* tree = find(L"CommonFileDialog_treeView");
    m_tree = tree == nullptr ? nullptr : static_cast<DuiLib::CTreeViewUI*>(tree->GetInterface(L"TreeView"));
    // The source is required even when a root is given.
    if (m_tree == nullptr || m_notify == nullptr) return;
    if (m_root != nullptr) {
        insertRow(m_root, nullptr);
        return;
    }
    CommonFileDialogItemList rows;
    if (m_notify->listChildren(CommonFileDialogItemPtr(), rows) == 0) insertRows(rows, nullptr);
}

CommonFileDialogTreeNode* CommonFileDialog::Impl::nodeOf(DuiLib::CControlUI* control) const {
    return control == nullptr ? nullptr
                              : static_cast<CommonFileDialogTreeNode*>(control->GetInterface(L"CommonFileDialogTreeNode"));
}

// Climbs a fixed number of parents: two from the expand button, three from the name edit. The
// numbers follow the nesting in the row skin, so a change there must be matched in the callers.
// Running out of parents gives null.
CommonFileDialogTreeNode* CommonFileDialog::Impl::nodeUp(DuiLib::CControlUI* control, int levels) const {
    for (int i = 0; i < levels && control != nullptr; ++i) control = control->GetParent();
    return nodeOf(control);
}

// Compares addresses without reading the row behind the pointer, so a posted address may belong to
// a row that is already gone. Null tells the caller that the row is no longer shown.
CommonFileDialogTreeNode* CommonFileDialog::Impl::findNode(const st_CommonFileDialogItem* row) const {
    if (m_tree == nullptr || row == nullptr) return nullptr;
    for (int i = 0; i < m_tree->GetCount(); ++i) {
        CommonFileDialogTreeNode* node = nodeOf(m_tree->GetItemAt(i));
        if (node != nullptr && node->row().get() == row) return node;
    }
    return nullptr;
}

void CommonFileDialog::Impl::insertRows(const CommonFileDialogItemList& rows, CommonFileDialogTreeNode* parent) {
    for (const CommonFileDialogItemPtr& row : rows) {
        // insertRow reads the row at once, so null entries are dropped here.
        if (row != nullptr) insertRow(row, parent);
    }
}

// Builds a node from the row skin, fills it in and attaches it below parent, or at the top level
// when parent is null. True does not prove that a node exists: a type 1 row left out by the
// folders-only flag also counts as success.
bool CommonFileDialog::Impl::insertRow(const CommonFileDialogItemPtr& row, CommonFileDialogTreeNode* parent,
                                       bool atFront) {
    if ((m_flags & CommonFileDialog::kFoldersOnly) != 0 && row->type == 1) return true;
    DuiLib::CDialogBuilder builder;
    CommonFileDialogTreeNode* node = nodeOf(builder.Create(kTreeItemSkin, nullptr, this, &m_PaintManager));
    if (node == nullptr) return false;
    node->setRow(row);
    if (DuiLib::CRichEditUI* edit = node->nameEdit()) {
        edit->SetText(row->name.c_str());
        edit->SetToolTip(row->name.c_str());
        edit->SetAttribute(L"endellipsis", L"true");
        if (edit->GetParent() != nullptr) edit->GetParent()->SetToolTip(row->name.c_str());
    }
    // A row without a notify object keeps the skin's icon and can be selected, but the click
    // handlers will not expand it.
    if (row->notify != nullptr) {
        node->renamable = row->notify->isRenamable(row);
        if (DuiLib::CControlUI* icon = node->FindSubControl(L"CommonFileDialogTreeViewItem_icon")) {
            icon->SetBkImage(row->notify->getIcon(row).c_str());
        }
    }
    node->multipleSelection = (m_flags & CommonFileDialog::kMultipleSelection) != 0;
    bool added = false;
    if (parent == nullptr) {
        added = m_tree->Add(node);
    } else if (atFront) {
        // Index 0 places the node directly after its parent, which createFolder relies on when it
        // selects by position.
        added = parent->AddChildNodeAt(node, 0);
    } else {
        added = parent->AddChildNode(node);
    }
    // A node that was not taken in has no owner, so it is freed here.
    if (!added) {
        delete node;
        return false;
    }
    if (row->type == 1) {
        DuiLib::CControlUI* folderButton = node->FindSubControl(CommonFileDialogTreeNode::kExpandControl);
        if (folderButton != nullptr) {
            folderButton->SetVisible(false);
            // Makes up for the hidden expand button so that names stay aligned: a left padding of
            // 4 and a button 16 wide give 20.
            RECT padding = node->GetTreeNodeHoriznotal()->GetPadding();
            padding.left += folderButton->GetFixedWidth();
            node->GetTreeNodeHoriznotal()->SetPadding(padding);
        }
    }
    // Selection happens at once but expansion waits for a timer, because rows are also inserted
    // from InitWindow, before the window is shown, and expanding puts a loading frame over it.
    if (row->autoExpand) {
        node->Select(true);
        scheduleAutoExpand(node);
    }
    return true;
}

// Setting a timer that is already running restarts it, so rows inserted in quick succession share
// one tick. The list holds the rows weakly and keeps no removed row alive.
void CommonFileDialog::Impl::scheduleAutoExpand(CommonFileDialogTreeNode* node) {
    m_autoExpand.push_back(node->row());
    ::SetTimer(m_hWnd, kAutoExpandTimer, kAutoExpandMs, nullptr);
}

void CommonFileDialog::Impl::onAutoExpandTimer() {
    ::KillTimer(m_hWnd, kAutoExpandTimer);
    // Expansion is posted, not run in this loop: it can insert further auto-expanding rows, which
    // would add to the list while it is being walked.
    for (const auto& waiting : m_autoExpand) {
        // The row may have been collapsed away or removed meanwhile.
        const CommonFileDialogItemPtr row = waiting.lock();
        if (row != nullptr) ::PostMessageW(m_hWnd, kExpandMessage, reinterpret_cast<WPARAM>(row.get()), 0);
    }
    m_autoExpand.clear();
}

// The children are dropped, not hidden. With the loaded mark cleared, the next expansion asks the
// source again and picks up what changed there.
void CommonFileDialog::Impl::collapse(CommonFileDialogTreeNode* node) {
    node->RemoveAll();
    node->setLoaded(false);
}

// The double click's way to expand: a slow listing runs on another thread behind a frame. Rows and
// answer are shared pointers because the task can outlast this call.
void CommonFileDialog::Impl::expandBehindLoadingFrame(CommonFileDialogTreeNode* node) {
    const CommonFileDialogItemPtr row = node->row();
    // The frame's thread only lists; the rows are inserted here, on the interface thread.
    auto rows = std::make_shared<CommonFileDialogItemList>();
    // Stays -1 until the source has answered.
    auto answer = std::make_shared<int>(-1);
    std::shared_ptr<CommonLoadingFrame> frame;
    // A frame closed early leaves the listing running: it keeps the data source alive.
    const std::shared_ptr<ICommonFileDialogNotify> source = m_notify;
    // The task captures by value, so it never refers to this function's stack.
    const int ran = CommonLoadingFrame::create(frame, m_skinFolder, m_hWnd, [row, rows, answer, source] {
        *answer = row->notify->listChildren(row, *rows);
    });
    // The order of the tests matters: answer and rows are read only once the task is known to be
    // done, because until then its thread may still be writing them.
    if (ran == CommonLoadingFrame::kTaskDone && *answer == 0 && findNode(row.get()) == node) insertRows(*rows, node);
    node->setLoaded(true);
    updateCreateButton(node);
}

// The expand button's way: the listing runs on the interface thread, so the window does not
// respond until the source answers.
void CommonFileDialog::Impl::expandDirectly(CommonFileDialogTreeNode* node) {
    const CommonFileDialogItemPtr row = node->row();
    CommonFileDialogItemList rows;
    if (row->notify->listChildren(row, rows) == 0) insertRows(rows, node);
    // Set after a failed listing too, so the next click collapses the empty node and the one after
    // that lists again.
    node->setLoaded(true);
}

bool CommonFileDialog::Impl::otherNodeSelected(CommonFileDialogTreeNode* node) const {
    for (int i = 0; i < m_tree->GetCount(); ++i) {
        CommonFileDialogTreeNode* other = nodeOf(m_tree->GetItemAt(i));
        if (other != nullptr && other != node && other->IsSelected()) return true;
    }
    return false;
}

// A new folder needs a single parent, so the button is hidden while another row is selected as
// well. Otherwise the row's notify object decides, and an unselected node leaves the button as it
// was.
void CommonFileDialog::Impl::updateCreateButton(CommonFileDialogTreeNode* node) {
    DuiLib::CControlUI* create = find(L"CommonFileDialog_button_create");
    if (create == nullptr) return;
    if ((m_flags & CommonFileDialog::kMultipleSelection) != 0 && otherNodeSelected(node)) {
        create->SetVisible(false);
        return;
    }
    const CommonFileDialogItemPtr& row = node->row();
    if (node->IsSelected() && row->notify != nullptr) {
        create->SetVisible(row->notify->isButtonVisible(row, ICommonFileDialogNotify::kButtonCreate));
    }
}

// Toggles a node. Code uses it too: the expand message and createFolder send this notification
// instead of calling the expansion directly.
void CommonFileDialog::Impl::onItemDoubleClick(DuiLib::TNotifyUI& msg) {
    if (msg.pSender == nullptr || std::wstring(msg.pSender->GetClass()) != L"TreeNodeUI") return;
    CommonFileDialogTreeNode* node = nodeOf(msg.pSender);
    if (node == nullptr || node->row() == nullptr || node->row()->notify == nullptr) return;
    if (node->isLoaded()) {
        collapse(node);
    } else {
        expandBehindLoadingFrame(node);
    }
}

// Lets the clicked row's notify object decide which buttons are visible, replacing what
// applyButtonMode set. With several rows selected, only the create button is changed.
void CommonFileDialog::Impl::onItemClick(DuiLib::TNotifyUI& msg) {
    if (msg.pSender == nullptr || std::wstring(msg.pSender->GetClass()) != L"TreeNodeUI") return;
    CommonFileDialogTreeNode* node = nodeOf(msg.pSender);
    if (node == nullptr || node->row() == nullptr) return;
    const CommonFileDialogItemPtr& row = node->row();
    if ((m_flags & CommonFileDialog::kMultipleSelection) != 0 && otherNodeSelected(node)) {
        setVisible(L"CommonFileDialog_button_create", false);
        return;
    }
    if (row->notify == nullptr) return;
    if (node->IsSelected()) {
        setVisible(L"CommonFileDialog_button_create", row->notify->isButtonVisible(row, ICommonFileDialogNotify::kButtonCreate));
        setVisible(L"CommonFileDialog_button_copy", row->notify->isButtonVisible(row, ICommonFileDialogNotify::kButtonCopy));
        setVisible(L"CommonFileDialog_button_move", row->notify->isButtonVisible(row, ICommonFileDialogNotify::kButtonMove));
    }
    // Outside the selection test, so ok is also refreshed by a click that deselected the row.
    setVisible(L"CommonFileDialog_button_ok", row->notify->isButtonVisible(row, ICommonFileDialogNotify::kButtonOk));
}

void CommonFileDialog::Impl::OnClick(DuiLib::TNotifyUI& msg) {
    if (msg.pSender == nullptr || msg.pSender->GetParent() == nullptr) return;
    const std::wstring name = msg.pSender->GetName().GetData();
    if (name == L"CommonFileDialog_button_close" || name == L"CommonFileDialog_button_cancel") {
        close(CommonFileDialog::kResultCancel);
    } else if (name == L"CommonFileDialog_button_ok") {
        // The selection is delivered before closing, while the nodes it is read from still exist.
        confirm();
        close(CommonFileDialog::kResultConfirmed);
    } else if (name == L"CommonFileDialog_button_copy" || name == L"CommonFileDialog_button_move") {
        confirm();
        // Set after the callback has run, so during the callback getOperation still answers
        // kOperationNone.
        m_operation = name == L"CommonFileDialog_button_copy" ? CommonFileDialog::kOperationCopy
                                                              : CommonFileDialog::kOperationMove;
        close(CommonFileDialog::kResultConfirmed);
    } else if (name == CommonFileDialogTreeNode::kExpandControl) {
        CommonFileDialogTreeNode* node = nodeUp(msg.pSender, 2);
        if (node == nullptr || node->row() == nullptr || node->row()->notify == nullptr) return;
        if (node->isLoaded()) {
            collapse(node);
        } else {
            expandDirectly(node);
        }
    } else if (name == L"CommonFileDialog_button_create") {
        createFolder();
    }
}

void CommonFileDialog::Impl::close(int result) {
    // Stored before Close, because showModal returns this member once the loop ends.
    m_result = result;
    Close(static_cast<UINT>(result));
}

// Creates the folder at the source first, then shows it as the first child of the selected row
// with its name open for editing. nameRow settles or undoes it when the edit loses focus.
void CommonFileDialog::Impl::createFolder() {
    if (m_tree == nullptr) return;
    CommonFileDialogTreeNode* selected = nodeOf(m_tree->GetItemAt(m_tree->GetCurSel()));
    if (selected == nullptr || selected->row() == nullptr || selected->row()->notify == nullptr) return;
    // A copy of the pointer, not a reference into the node, so the row survives whatever the
    // expansion below does to the tree.
    const CommonFileDialogItemPtr parentRow = selected->row();
    if (!selected->isLoaded()) {
        // The parent is expanded before the folder is created, or a later expansion would list the
        // new folder a second time. The notification is handled before SendNotify returns; the
        // node is then looked up afresh because the tree may have changed.
        m_PaintManager.SendNotify(selected, DUI_MSGTYPE_ITEMDBCLICK);
        selected = findNode(parentRow.get());
        if (selected == nullptr) return;
    }
    const CommonFileDialogItemPtr row = parentRow->notify->createFolder(parentRow);
    if (row == nullptr) return;
    if (!insertRow(row, selected, true)) return;
    // Looked up by row, since insertRow hands back no node and reports success for a row it left
    // out.
    CommonFileDialogTreeNode* node = findNode(row.get());
    if (node == nullptr) return;
    // With the parent at index 3, the new node is at 4.
    m_tree->SelectItem(m_tree->GetItemIndex(selected) + 1, true);
    // Makes nameRow delete the folder if its name is refused.
    node->newFolder = true;
    node->Select(true);
    node->Invalidate();
    if (DuiLib::CRichEditUI* edit = node->nameEdit()) {
        edit->SetMouseEnabled(true);
        edit->SetFocus();
        // With everything selected, typing replaces the name the folder was created with.
        edit->SetSelAll();
    }
}

void CommonFileDialog::Impl::onKillFocus(DuiLib::TNotifyUI& msg) {
    if (msg.pSender == nullptr || msg.pSender->GetName() != CommonFileDialogTreeNode::kNameControl) return;
    CommonFileDialogTreeNode* node = nodeUp(msg.pSender, 3);
    if (node != nullptr && node->row() != nullptr) nameRow(node, msg.pSender);
}

// Sends a changed name to the row's notify object. A refusal is only reported for an existing row,
// but takes back a folder that was just created.
void CommonFileDialog::Impl::nameRow(CommonFileDialogTreeNode* node, DuiLib::CControlUI* edit) {
    const CommonFileDialogItemPtr row = node->row();
    const std::wstring text = edit->GetText().GetData();
    // Names that differ only in letter case count as equal, so turning "docs" into "Docs" sends no
    // rename.
    if (sameNameIgnoringCase(text, row->name) || row->notify == nullptr) return;
    if (row->notify->renameItem(row, text) == 0) {
        edit->SetText(text.c_str());
        edit->SetToolTip(text.c_str());
        return;
    }
    // The refused text stays in the edit, so confirm tries it again if the row is still selected.
    if (!node->newFolder) {
        showFailure(L"msg_rename_failed");
        return;
    }
    // The node goes only when the source has deleted the folder, which keeps the tree in step with
    // it. The failure is shown either way.
    if (row->notify->deleteItem(row) == 0) removeNodeLater(node);
    showFailure(L"msg_createdir_failed");
}

void CommonFileDialog::Impl::removeNodeLater(CommonFileDialogTreeNode* node) {
    // The node's own edit is still sending its killfocus: remove it once that is over.
    ::PostMessageW(m_hWnd, kRemoveMessage, reinterpret_cast<WPARAM>(node->row().get()), 0);
}

// Enter only moves the focus to the node. The edit then loses it, and the rename runs through
// onKillFocus like any other.
void CommonFileDialog::Impl::onReturn(DuiLib::TNotifyUI& msg) {
    if (msg.pSender == nullptr || msg.pSender->GetName() != CommonFileDialogTreeNode::kNameControl) return;
    if (CommonFileDialogTreeNode* node = nodeUp(msg.pSender, 3)) node->SetFocus();
}

// Gathers the selected rows in tree order, sending any name that still differs from its row's. A
// false return means that the callback was not called.
bool CommonFileDialog::Impl::confirm() {
    m_selection.clear();
    if (m_tree == nullptr) return false;
    for (int i = 0; i < m_tree->GetCount(); ++i) {
        CommonFileDialogTreeNode* node = nodeOf(m_tree->GetItemAt(i));
        if (node == nullptr || !node->IsSelected()) continue;
        const CommonFileDialogItemPtr& row = node->row();
        DuiLib::CRichEditUI* edit = node->nameEdit();
        if (edit == nullptr) return false;
        const std::wstring text = edit->GetText().GetData();
        if (!sameNameIgnoringCase(text, row->name) && row->notify != nullptr) {
            CommonFileDialogTreeNode* parent = node->parentRowNode();
            // The new path is built from the parent's, so a changed name without a parent row ends
            // the confirmation.
            if (parent == nullptr) return false;
            // Naming at killfocus already answered; a refused name keeps the old one.
            if (row->notify->renameItem(row, text) == 0) {
                row->name = text;
                // A parent path of A\B and the text C give A\B\C.
                row->path = parent->row()->path + L"\\" + text;
            }
        }
        m_selection.push_back(row);
    }
    // Also called when no row is selected, so the callback must accept an empty list.
    m_callback(m_selection);
    return true;
}

void CommonFileDialog::Impl::showFailure(const std::wstring& msgKey) {
    SimpleNoticeFrame(&m_PaintManager).show(SimpleNoticeFrame::Failure, msgKey);
}

void CommonFileDialog::Impl::Notify(DuiLib::TNotifyUI& msg) {
    // Made at the first notification because it needs the window handle, which does not exist yet
    // in the constructor.
    if (!m_hint) m_hint = std::make_unique<EditHint>(m_hWnd);
    // What the hint takes goes no further and reaches none of the mapped handlers.
    if (m_hint->handle(msg)) return;
    const std::wstring type = msg.sType.GetData();
    if (type == DUI_MSGTYPE_CLICK && msg.pSender != nullptr && msg.pSender->GetName() == L"btn_closeNotice") {
        setVisible(kNoticeArea, false);
    } else {
        WindowImplBase::Notify(msg);
    }
}

// Answers the two posted messages and the two timers itself and leaves everything else to the base
// class.
LRESULT CommonFileDialog::Impl::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kExpandMessage) {
        // Looked up again: a row collapsed away or removed since is skipped.
        CommonFileDialogTreeNode* node = findNode(reinterpret_cast<const st_CommonFileDialogItem*>(wParam));
        if (node != nullptr) m_PaintManager.SendNotify(node, DUI_MSGTYPE_ITEMDBCLICK);
        return 0;
    }
    if (msg == kRemoveMessage) {
        CommonFileDialogTreeNode* node = findNode(reinterpret_cast<const st_CommonFileDialogItem*>(wParam));
        // Removal goes through the parent node. The rows removed this way are new folders, which
        // createFolder always places below a selected row.
        if (node != nullptr && node->GetParentNode() != nullptr) node->GetParentNode()->RemoveChildNode(node);
        return 0;
    }
    if (msg == WM_TIMER && wParam == kAutoExpandTimer) {
        onAutoExpandTimer();
        return 0;
    }
    if (msg == WM_TIMER && wParam == kNoticeTimer) {
        ::KillTimer(m_hWnd, kNoticeTimer);
        // Hides the notice just as its close button does; the timer is killed first so that it
        // fires once.
        setVisible(kNoticeArea, false);
        return 0;
    }
    return WindowImplBase::HandleMessage(msg, wParam, lParam);
}

LRESULT CommonFileDialog::Impl::OnNcHitTest(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
    handled = TRUE;
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::ScreenToClient(m_hWnd, &pt);
    RECT client{0, 0, 0, 0};
    ::GetClientRect(m_hWnd, &client);
    const RECT caption = m_PaintManager.GetCaptionRect();
    const LONG bottom = caption.bottom > 0 ? client.bottom : caption.bottom;
    const bool inBand = pt.x >= client.left + caption.left && pt.x < client.right - caption.right &&
                        pt.y >= caption.top && pt.y < bottom;
    // The true argument adds a row's name edit to the plain kinds, but its ancestors must still
    // pass the same test.
    if (inBand && isCaptionChain(m_PaintManager.FindControl(pt), true)) return HTCAPTION;
    return HTCLIENT;
}

}  // namespace Orvane
