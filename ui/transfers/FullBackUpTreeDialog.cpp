/*
 * Lets the user tick the folders to back up and, in the two-page form, choose the cloud folder,
 * then hands both to the engine. InitWindow reads the saved paths and lists the folders leading to
 * them into preload_, then adds the root. Each added node posts an expand request that comes back
 * through HandleMessage to itemDoubleClick, so the saved selection unfolds level by level from
 * preload_, while the user's own expansions list the disk. finishClick reads the boxes back from
 * the tree, sets the task, updates the panel and closes the dialog. The second page fills
 * existingNames_, on which the choice of the root name rests.
 */
#include "ui/transfers/FullBackUpTreeDialog.h"

#include <algorithm>
#include <list>

#include "backup/engine/VaultineMgr.h"
#include "foundation/BackupRootName.h"
#include "foundation/FileRecords.h"
#include "foundation/LangText.h"
#include "foundation/PathUtil.h"
#include "foundation/StrUtil.h"
#include "foundation/UserConfig.h"
#include "platform/duilib/UICheckBox.h"
#include "platform/duilib/UILabel.h"
#include "platform/duilib/UIDlgBuilder.h"
#include "platform/duilib/UIList.h"
#include "platform/duilib/UIOption.h"
#include "platform/duilib/UITreeView.h"
#include "platform/stashwell/ProxyMgr.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/SysConfigureMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"
#include "ui/transfers/BackupDialogs.h"
#include "ui/transfers/BackupLocalFolders.h"
#include "ui/transfers/BackupPanelText.h"
#include "ui/transfers/BackupTreeSelection.h"
#include "ui/transfers/FullBackUpMgr.h"

namespace Orvane {
namespace {

const wchar_t kNodeSkin[] = L"FullBackupTreeItem.xml";
const wchar_t kRemoteItemSkin[] = L"FullBackupListItem.xml";
const wchar_t kCheck[] = L"fullBackup_treeItem_check";
const wchar_t kExpand[] = L"fullBackup_treeItem_expand";

BackupTreeNode* nodeOf(DuiLib::CControlUI* control) {
    // Callers must test the result: null comes back for a null control, and a tree row or parent
    // need not be a BackupTreeNode.
    return control != nullptr ? static_cast<BackupTreeNode*>(control->GetInterface(L"BackupTreeNode")) : nullptr;
}

DuiLib::CCheckBoxUI* checkOf(BackupTreeNode* node) {
    return dynamic_cast<DuiLib::CCheckBoxUI*>(node->FindSubControl(kCheck));
}

DuiLib::CCheckBoxUI* expandOf(BackupTreeNode* node) {
    return dynamic_cast<DuiLib::CCheckBoxUI*>(node->FindSubControl(kExpand));
}

// The node's expansion, its answer to the kit and its expand button agree.
void setExpanded(BackupTreeNode* node, bool expanded) {
    node->Expand(expanded);
    node->setExpandedAnswer(expanded);
    if (DuiLib::CCheckBoxUI* expand = expandOf(node)) {
        expand->SetCheck(expanded, false);
        expand->SetText(expanded ? L"-" : L"+");
    }
}

// A node without a check box counts as unchecked.
bool isChecked(BackupTreeNode* node) {
    DuiLib::CCheckBoxUI* check = checkOf(node);
    return check != nullptr && check->GetCheck();
}

// The last "\"-separated part of a text.
std::wstring lastPart(const std::wstring& text) {
    // "Files\PC" gives "PC"; a text without a backslash is returned whole.
    const size_t at = text.rfind(L'\\');
    return at == std::wstring::npos ? text : text.substr(at + 1);
}

// The level of the children of a path, not of the path itself. The computer is level 0, so the
// empty path gives 1 for the drives; "C:" gives 0 + 2 = 2 and "C:\Users" gives 1 + 2 = 3.
int levelOf(const std::wstring& path) {
    if (path.empty()) return 1;
    return static_cast<int>(std::count(path.begin(), path.end(), L'\\')) + 2;
}

void setShown(DuiLib::CControlUI* control, bool shown) { control->SetVisible(shown); }

// The node of a node's control: its third ancestor.
DuiLib::CControlUI* rowOfControl(DuiLib::CControlUI* control) {
    // The depth of three is tied to the layout of the node skin; a change there must be matched
    // here. Running out of parents gives null, which nodeOf accepts.
    for (int up = 0; up < 3 && control != nullptr; ++up) control = control->GetParent();
    return control;
}

}  // namespace

FullBackUpTreeDialog::FullBackUpTreeDialog(UserContext* ctx, HWND parent, bool singlePage)
    : ctx_(ctx), parent_(parent), singlePage_(singlePage) {}

FullBackUpTreeDialog::~FullBackUpTreeDialog() = default;

bool FullBackUpTreeDialog::findControls() {
    finish_ = m_PaintManager.FindControl(L"fullBackUpTree_finish");
    previous_ = m_PaintManager.FindControl(L"fullBackUpTree_previous");
    next_ = m_PaintManager.FindControl(L"fullBackUpTree_next");
    intro_ = m_PaintManager.FindControl(L"fullBackUpTree_intro");
    firstPage_ = m_PaintManager.FindControl(L"fullBackUpTree_firstPage");
    secondPage_ = m_PaintManager.FindControl(L"fullBackUpTree_secondPage");
    // A control of the wrong type becomes null through the cast and so counts as missing in the
    // final test.
    tree_ = dynamic_cast<DuiLib::CTreeViewUI*>(m_PaintManager.FindControl(L"fullBackUpTree_localTreeView"));
    selectArea_ = m_PaintManager.FindControl(L"fullBackUpTree_selectArea");
    create_ = dynamic_cast<DuiLib::COptionUI*>(m_PaintManager.FindControl(L"fullBackUpTree_create"));
    exist_ = dynamic_cast<DuiLib::COptionUI*>(m_PaintManager.FindControl(L"fullBackUpTree_exist"));
    remotePath_ = m_PaintManager.FindControl(L"fullBackUpTree_remotePath");
    remoteList_ = dynamic_cast<DuiLib::CListUI*>(m_PaintManager.FindControl(L"fullBackUpTree_remotePathList"));
    // Close and cancel are only tested for presence, since Notify recognises them by name and
    // needs no pointer.
    return finish_ && previous_ && next_ && intro_ && firstPage_ && secondPage_ && tree_ && selectArea_ && create_ &&
           exist_ && remotePath_ && remoteList_ && m_PaintManager.FindControl(L"fullBackUpTree_close_btn") &&
           m_PaintManager.FindControl(L"fullBackUpTree_cancel");
}

void FullBackUpTreeDialog::InitWindow() {
    language_ = getUserConfigInt(L"SETTINGS", L"Language", -1);
    // With a control missing, the setup stops before any path is read or node is built.
    if (!findControls()) return;
    // One page means that finish is there from the start and next is not used; the second page is
    // then never opened.
    if (singlePage_) {
        next_->SetVisible(false);
        finish_->SetVisible(true);
        finish_->SetText(panelText(L"fullbackup_dialog_settask_ok").c_str());
    } else {
        next_->SetVisible(true);
        // Nothing counts as chosen yet; checkClick enables the button once a box is ticked.
        next_->SetEnabled(false);
        finish_->SetVisible(false);
        finish_->SetText(panelText(L"fullbackup_dialog_settask_finish").c_str());
    }
    if (VaultineMgr* engine = VaultineMgr::getInstance(ctx_)) {
        std::set<std::wstring> include;
        std::set<std::wstring> exclude;
        engine->getPathInfo(include, exclude);
        // Brought into the form of the node paths, because the later lookups in both sets compare
        // the exact text.
        include_ = treeFormPaths(include);
        exclude_ = treeFormPaths(exclude);
    }
    // Yields the folders whose children must be known to show the saved selection. The two tests
    // passed in let it check that a path exists and may be selected.
    const std::vector<std::wstring> ancestors = backupPreloadPaths(
        include_, exclude_, [](const std::wstring& path) { return pathExists(path); },
        [this](const std::wstring& path) { return isSelectable(path); });
    preloadPath(0, L"");
    // preload_ has to be complete before the root's expand request is handled, because a level
    // without records is taken as having nothing to unfold. For "C:\Users" the records get level
    // 3.
    for (const std::wstring& path : ancestors) preloadPath(levelOf(path), path);

    const std::wstring device =
        ctx_ != nullptr && ctx_->getUserInfoMgr() != nullptr ? ctx_->getUserInfoMgr()->getDeviceName() : L"";
    // The same rule as the panel uses for the engine's root name; both pages and finishClick build
    // on it.
    defaultRootName_ = backupRootFolderName(device, globalLangText());
    BackupTreeNodeData computer;
    computer.item->name = device;
    computer.item->type = 0;
    computer.item->kind = kListsDrives;
    // The root has no parent, so it is passed a checked one; its box is hidden by addTreeNode.
    root_ = addTreeNode(computer, nullptr, true, true, false);
}

// Lists one folder and keeps each child with its level and parent path, the two values by which
// expandFromPreload finds it again.
void FullBackUpTreeDialog::preloadPath(int level, const std::wstring& path) {
    if (level == 0) return;  // the computer's own record is the root built below
    st_CommonFileDialogItem parent;
    parent.path = path;
    // An empty path stands for the computer, whose children are drives.
    parent.kind = path.empty() ? kListsDrives : kListsFolders;
    SysConfigureMgr* config = ctx_ != nullptr ? ctx_->getSysConfigureMgr() : nullptr;
    for (const auto& item : listChildren(parent, language_, config)) {
        BackupTreeNodeData record;
        record.item = item;
        record.level = level;
        record.parentPath = path;
        preload_.push_back(record);
    }
}

bool FullBackUpTreeDialog::isSelectable(const std::wstring& path) const {
    // Tested before the configuration, so a folder already in the saved task can still be seen and
    // unticked when the configuration disables it.
    if (include_.count(path) != 0) return true;
    SysConfigureMgr* config = ctx_ != nullptr ? ctx_->getSysConfigureMgr() : nullptr;
    // Without a configuration nothing is ruled out.
    return config == nullptr || !config->isBackupDisable(path);
}

// Decides a new node's tick from the saved sets and the parent. With "C:" included and "C:\Temp"
// excluded, the preloaded "C:" is ticked, "C:\Temp" is not, and its siblings follow "C:". With
// only "C:\Users" included, "C:" stays unticked and "C:\Users" is ticked.
bool FullBackUpTreeDialog::initialCheck(const BackupTreeNodeData& record, bool selectable, bool parentChecked,
                                        bool fromPreload) const {
    const std::wstring& path = record.item->path;
    if (!selectable) return false;
    // A node listed from disk follows its parent unless it was excluded; under an unticked parent
    // it stays unticked.
    if (!fromPreload) return parentChecked && exclude_.count(path) == 0;
    // The parent of a drive is the root, which always counts as checked, so following it would
    // tick every drive. Only the saved set decides here.
    if (record.level == 1) return include_.count(path) != 0;
    return parentChecked ? exclude_.count(path) == 0 : include_.count(path) != 0;
}

// Builds a node from the skin, fills it and hands it to its parent or to the tree, which then
// holds it. Null means that it could not be built or added.
BackupTreeNode* FullBackUpTreeDialog::addTreeNode(const BackupTreeNodeData& record, BackupTreeNode* parent,
                                                  bool isRoot, bool parentChecked, bool fromPreload) {
    DuiLib::CDialogBuilder builder;
    BackupTreeNode* node = nodeOf(builder.Create(kNodeSkin, nullptr, this, &m_PaintManager));
    if (node == nullptr) return nullptr;
    // The node keeps the record, since expanding, checking and finishing all read path and level
    // from it later.
    node->data() = record;
    const std::wstring& path = record.item->path;
    const bool selectable = isSelectable(path);
    if (DuiLib::CCheckBoxUI* check = checkOf(node)) {
        check->SetCheck(initialCheck(record, selectable, parentChecked, fromPreload), false);
        check->SetEnabled(selectable);
        // The root's box is hidden but still holds a state, which expandClick reads when it lists
        // the drives.
        check->SetVisible(!isRoot);
    }
    // A folder that cannot be selected cannot be opened either; itemDoubleClick and expandClick
    // apply the same rule.
    if (DuiLib::CCheckBoxUI* expand = expandOf(node)) expand->SetVisible(selectable);
    if (auto* name = dynamic_cast<DuiLib::CLabelUI*>(node->FindSubControl(L"fullBackup_treeItem_name"))) {
        name->SetTextColor(selectable ? 0xFF333333 : 0xFFBBBBBB);
        name->SetText(record.item->name.c_str());
        name->SetToolTip(record.item->name.c_str());
        if (name->GetParent() != nullptr) name->GetParent()->SetToolTip(record.item->name.c_str());
    }
    if (DuiLib::CControlUI* icon = node->FindSubControl(L"fullBackup_treeItem_icon")) {
        const wchar_t* image = record.level == 0   ? L"..\\image\\ic_backup_pc.png"
                               : record.level == 1 ? L"..\\image\\ic_backup_localdisk.png"
                               : selectable        ? L"..\\image\\icon_folder.png"
                                                   : L"..\\image\\icon_folder_gray.png";
        icon->SetBkImage(image);
    }
    const bool added = parent != nullptr ? parent->AddChildNode(node) : tree_->Add(node);
    if (!added) {
        // A node that was not taken in still belongs to this method.
        delete node;
        return nullptr;
    }
    // The node must be collapsed when its posted request arrives, because itemDoubleClick toggles:
    // an expanded node would be folded instead of filled.
    setExpanded(node, false);
    node->Select(true);
    // The loader's expand request, handled once this node's own adding is done.
    ::PostMessageW(GetHWND(), kExpandNodeMessage, reinterpret_cast<WPARAM>(node), 0);
    return node;
}

// The nodes in the order of the tree's rows, leaving out rows of other types. finishClick uses
// positions in this list to point to parents.
std::vector<BackupTreeNode*> FullBackUpTreeDialog::nodes() const {
    std::vector<BackupTreeNode*> all;
    if (tree_ == nullptr) return all;
    for (int i = 0; i < tree_->GetCount(); ++i) {
        if (BackupTreeNode* node = nodeOf(tree_->GetItemAt(i))) all.push_back(node);
    }
    return all;
}

// Compares addresses without reading through the candidate, so a pointer to a node already deleted
// does no harm.
bool FullBackUpTreeDialog::isNodeInTree(const void* candidate) const {
    for (BackupTreeNode* node : nodes()) {
        if (node == candidate) return true;
    }
    return false;
}

bool FullBackUpTreeDialog::childParentChecked(BackupTreeNode* node) const {
    // The root's hidden box is not asked; its children are treated as having a ticked parent.
    return node == root_ ? true : isChecked(node);
}

void FullBackUpTreeDialog::expandFromDisk(BackupTreeNode* node, bool parentChecked) {
    SysConfigureMgr* config = ctx_ != nullptr ? ctx_->getSysConfigureMgr() : nullptr;
    const BackupFolderItems children = listChildren(*node->data().item, language_, config);
    // Set even if the list is empty, so that an empty folder is not read again at every opening.
    node->data().childrenListed = true;
    for (const auto& item : children) {
        BackupTreeNodeData record;
        record.item = item;
        record.level = node->data().level + 1;
        // The record's parentPath stays unset, as it is compared only for records in preload_.
        addTreeNode(record, node, false, parentChecked, false);
    }
}

// Adds the stored children of a node. Each of them posts its own request, so the unfolding goes on
// one level at a time and stops at nodes without records.
void FullBackUpTreeDialog::expandFromPreload(BackupTreeNode* node, bool parentChecked) {
    const int level = node->data().level + 1;
    const std::wstring path = node->data().item->path;
    bool any = false;
    for (const BackupTreeNodeData& record : preload_) {
        if (record.level != level || record.parentPath != path) continue;
        any = true;
        addTreeNode(record, node, false, parentChecked, true);
    }
    if (any) {
        node->data().childrenListed = true;
        return;
    }
    // Nothing was stored for this node, so it is folded again. childrenListed stays unset, which
    // lets a later click of the user read the folder from disk.
    setExpanded(node, false);
    node->Select(false);
    if (root_ != nullptr) root_->Select(true);
}

// Serves both the user's double click and the loader's request; wParam tells them apart.
void FullBackUpTreeDialog::itemDoubleClick(BackupTreeNode* node, WPARAM wParam) {
    DuiLib::CCheckBoxUI* expand = expandOf(node);
    if (!isSelectable(node->data().item->path) || expand == nullptr) return;
    if (node->IsExpanded()) {
        setExpanded(node, false);
        return;
    }
    setExpanded(node, true);
    // Children are added once; after that, opening the node only shows them again, with the ticks
    // they had.
    if (node->IsHasChild() || node->data().childrenListed) return;
    // HandleMessage passes 1 for the loader's request, which may use only the stored records, so
    // that opening the dialog does not read the disk for every node.
    if (wParam == 1) {
        expandFromPreload(node, childParentChecked(node));
    } else {
        expandFromDisk(node, childParentChecked(node));
    }
}

void FullBackUpTreeDialog::expandClick(DuiLib::TNotifyUI& msg) {
    BackupTreeNode* node = nodeOf(rowOfControl(msg.pSender));
    if (node == nullptr || !isSelectable(node->data().item->path)) return;
    node->Select(true);
    // The button takes its new state once this returns.
    const bool expand = !static_cast<DuiLib::CCheckBoxUI*>(msg.pSender)->GetCheck();
    // setExpanded would not do here: it also sets the button's check, which the button then turns
    // round by itself.
    node->Expand(expand);
    node->setExpandedAnswer(expand);  // the button itself turns once this returns
    msg.pSender->SetText(expand ? L"-" : L"+");
    // Reads the disk at the first opening only, and the new children take over this node's tick.
    if (expand && !node->IsHasChild() && !node->data().childrenListed) expandFromDisk(node, isChecked(node));
}

// Passes the new state down to all nodes below and, in the two-page form, brings the next button
// up to date. Ancestors are left as they are, so a ticked folder may hold unticked ones and the
// other way round.
void FullBackUpTreeDialog::checkClick(DuiLib::TNotifyUI& msg) {
    BackupTreeNode* node = nodeOf(rowOfControl(msg.pSender));
    auto* check = dynamic_cast<DuiLib::CCheckBoxUI*>(msg.pSender);
    if (node == nullptr || check == nullptr) return;
    // The box takes its new state once this returns.
    const bool checked = !check->GetCheck();
    // Children not yet listed need nothing here, because they take their parent's tick when they
    // are added.
    if (node->IsHasChild()) {
        // GetCheck still gives the old state, so true means that the box is being cleared.
        if (check->GetCheck()) {
            check->SetNormalImage(
                L"file='..\\image\\ic_popup_checkbox_unselect.png' source='0,0,16,16' dest='7,7,23,23'");
        }
        std::vector<DuiLib::CTreeNodeUI*> subtree;
        node->CollectSubtree(subtree);
        for (DuiLib::CTreeNodeUI* each : subtree) {
            BackupTreeNode* descendant = nodeOf(each);
            // The clicked node is skipped, since its own box turns after this call and would
            // otherwise be turned twice.
            if (descendant == nullptr || descendant == node) continue;
            if (DuiLib::CCheckBoxUI* box = checkOf(descendant)) {
                // A folder that cannot be selected stays unticked even below a ticked one.
                box->SetCheck(checked && isSelectable(descendant->data().item->path), false);
            }
        }
    }
    // The one-page form does not use the next button.
    if (singlePage_) return;
    bool any = false;
    for (BackupTreeNode* each : nodes()) {
        // The root's hidden box may be ticked without any choice of the user, so it must not
        // count.
        if (each == root_) continue;
        // For the clicked node the coming state counts, not the one still in its box. If the only
        // ticked box is being cleared, any ends as false and next is disabled.
        any = any || (each == node ? checked : isChecked(each));
    }
    next_->SetEnabled(any);
}

// Changes visibility and the intro text only; the tree and its ticks stay as the user left them.
void FullBackUpTreeDialog::showFirstPage() {
    setShown(firstPage_, true);
    setShown(secondPage_, false);
    setShown(previous_, false);
    setShown(next_, true);
    setShown(finish_, false);
    intro_->SetText(panelText(L"fullbackup_dialog_settask_select_local").c_str());
}

void FullBackUpTreeDialog::showSecondPage() {
    // The names are read anew at each visit, so those of an earlier visit must not remain.
    existingNames_.clear();
    setShown(firstPage_, false);
    setShown(secondPage_, true);
    setShown(previous_, true);
    setShown(next_, false);
    setShown(finish_, true);
    intro_->SetText(panelText(L"fullbackup_dialog_settask_select_cloudy").c_str());
    // Without a path manager the set stays empty, and the page then offers the default name as if
    // no computer folder existed.
    if (ctx_ != nullptr && ctx_->getPathMgr() != nullptr) {
        PathRecord myFiles = ctx_->getPathMgr()->makePath();
        myFiles.id = 0;  // the root of my files
        std::list<FILE_DIR_INFO> children;
        ProxyMgr::getInstance(ctx_)->listChildren(ctx_, myFiles, children);
        for (const FILE_DIR_INFO& child : children) {
            // The type is compared in lower case, so "Computer" counts as well. Other folders are
            // left out and do not take part in the name check.
            if (toLowerAscii(child.extraType) == L"computer") existingNames_.insert(child.name);
        }
    }
    const std::wstring defaultPath = panelText(L"myFile_base_name") + L"\\" + defaultRootName_;
    if (existingNames_.empty()) {
        // No computer folder exists, so there is nothing to choose between and only the default
        // path is shown.
        setShown(selectArea_, false);
        setShown(remoteList_, false);
        setShown(remotePath_, true);
        remotePath_->SetText(defaultPath.c_str());
        remotePath_->SetToolTip(defaultPath.c_str());
    } else if (existingNames_.count(defaultRootName_) == 0) {
        // Other computer folders exist but the default name is free, so creating is preselected
        // and the list waits until the user asks for it.
        setShown(selectArea_, true);
        setShown(remotePath_, true);
        remotePath_->SetText(defaultPath.c_str());
        remotePath_->SetToolTip(defaultPath.c_str());
        setShown(remoteList_, false);
        create_->Selected(true, false);
    } else {
        setShown(selectArea_, true);
        // The default name is already in use, so the page opens on the existing folders, where
        // fillRemoteList preselects that one.
        existClick();
    }
}

void FullBackUpTreeDialog::createClick() {
    // existClick may have disabled finish while no row was chosen; a new folder needs no such
    // choice.
    finish_->SetEnabled(true);
    // chosenRootName later reads the name back from this label, so the text must keep the name as
    // its last part after a backslash.
    const std::wstring path = panelText(L"myFile_base_name") + L"\\" + uniqueBackupRootName(defaultRootName_, existingNames_);
    setShown(remotePath_, true);
    remotePath_->SetText(path.c_str());
    remotePath_->SetToolTip(path.c_str());
    setShown(remoteList_, false);
    create_->Selected(true, false);
}

void FullBackUpTreeDialog::existClick() {
    setShown(remotePath_, false);
    setShown(remoteList_, true);
    exist_->Selected(true, false);
    // Finish waits for a chosen row. This has to come before fillRemoteList, which enables the
    // button again when the default folder is among the rows.
    finish_->SetEnabled(false);
    fillRemoteList();
}

void FullBackUpTreeDialog::fillRemoteList() {
    remoteList_->RemoveAll();
    // Counts the rows actually added, so it equals the index in the list. If the first of two
    // names gets no element, the second has position 0.
    int position = 0;
    for (const std::wstring& name : existingNames_) {
        DuiLib::CDialogBuilder builder;
        DuiLib::CControlUI* element = builder.Create(kRemoteItemSkin, nullptr, this, &m_PaintManager);
        if (element == nullptr) continue;
        auto* info = dynamic_cast<DuiLib::COptionUI*>(m_PaintManager.FindSubControlByName(element, L"fullBackup_ItemInfo"));
        const bool isDefault = name == defaultRootName_;
        if (info != nullptr) {
            info->SetText((panelText(L"myFile_base_name") + L"\\" + name).c_str());
            // Notify copies this tag into selectedRemote_ when the row is selected, and
            // chosenRootName uses it as the list index.
            info->SetTag(static_cast<UINT_PTR>(position));
            info->Selected(isDefault, false);
        }
        if (DuiLib::CControlUI* marker = m_PaintManager.FindSubControlByName(element, L"fullBackup_itemType")) marker->SetVisible(isDefault);
        remoteList_->Add(element);
        if (isDefault) {
            // The default folder is selected from the start, so finish can be used without a
            // further click.
            finish_->SetEnabled(true);
            selectedRemote_ = position;
        }
        ++position;
    }
}

// False is returned only when the chosen row cannot be found. With neither option selected the
// name is empty but the result is still true.
bool FullBackUpTreeDialog::chosenRootName(std::wstring& name) {
    // Covers the one-page form too, because there the second page has not filled the set.
    if (existingNames_.empty()) {
        name = defaultRootName_;
    } else if (create_->IsSelected()) {
        name = lastPart(remotePath_->GetText().GetData());
    } else if (exist_->IsSelected()) {
        // Depends on selectedRemote_ matching the rows, as set by fillRemoteList or by the last
        // selection.
        DuiLib::CControlUI* element = remoteList_->GetItemAt(selectedRemote_);
        DuiLib::CControlUI* info = element != nullptr ? m_PaintManager.FindSubControlByName(element, L"fullBackup_ItemInfo") : nullptr;
        if (info == nullptr) return false;
        name = lastPart(info->GetText().GetData());
    } else {
        name.clear();
    }
    return true;
}

// Turns the tree into a flat list of paths, ticks and parent positions, and from it into the paths
// to include and to exclude. The dialog closes whether or not the engine accepts the task.
void FullBackUpTreeDialog::finishClick() {
    std::vector<BackupTreeNode*> all = nodes();
    std::vector<BackupTreeCheck> checks;
    for (BackupTreeNode* node : all) {
        BackupTreeCheck check;
        check.path = node->data().item->path;
        check.hasCheck = checkOf(node) != nullptr;
        check.checked = isChecked(node);
        auto parent = std::find(all.begin(), all.end(), nodeOf(node->GetParentNode()));
        // Parents are given as positions in the same list: for the rows computer, C: and D: the
        // values are -1, 0 and 0.
        check.parent = node->GetParentNode() != nullptr && parent != all.end()
                           ? static_cast<int>(parent - all.begin())
                           : -1;
        checks.push_back(check);
    }
    std::wstring rootName;
    // No usable row is chosen, so the dialog stays open and the engine is not called.
    if (!chosenRootName(rootName)) return;
    std::list<std::wstring> include;
    std::list<std::wstring> exclude;
    collectBackupSelection(checks, include, exclude);
    VaultineMgr* engine = VaultineMgr::getInstance(ctx_);
    // A missing engine gives -1 and is reported in the same way as an engine error.
    const int result = engine != nullptr ? engine->setBackupTask(include, exclude, 0, L"_08:30", rootName) : -1;
    // The panel lives on the main window; it exists whenever this dialog is open.
    FullBackUpMgr* panel = FullBackUpMgr::getInstance(ctx_, DuiLib::CPaintManagerUI::FromWindow(parent_));
    if (result != 0) {
        panel->showErrorNotice(result);
    } else {
        // Shows the task page if the engine now has a task.
        panel->init();
    }
    Close(1);
}

void FullBackUpTreeDialog::Notify(DuiLib::TNotifyUI& msg) {
    if (msg.pSender == nullptr) return;
    const DuiLib::CDuiString name = msg.pSender->GetName();
    // Handled ahead of the clicks, as it concerns the tree's rows and not a named button.
    if (msg.sType == L"itemdbclick") {
        if (BackupTreeNode* node = nodeOf(msg.pSender)) itemDoubleClick(node, msg.wParam);
        return;
    }
    if (msg.sType == L"selectchanged" && name == L"fullBackup_ItemInfo") {
        auto* option = dynamic_cast<DuiLib::COptionUI*>(msg.pSender);
        // An option may also report that it lost its selection; only the one now selected may set
        // the position.
        if (option != nullptr && option->IsSelected()) {
            if (finish_ != nullptr) finish_->SetEnabled(true);
            selectedRemote_ = static_cast<int>(msg.pSender->GetTag());
        }
        return;
    }
    if (msg.sType != L"click") return;
    // Tested before the tree, so the dialog can still be closed when its tree was not found.
    if (name == L"fullBackUpTree_close_btn" || name == L"fullBackUpTree_cancel") {
        Close(1);
    } else if (tree_ == nullptr) {
        return;
    } else if (name == L"fullBackUpTree_finish") {
        // Leaves the dialog closed unless no root name could be read.
        finishClick();
    } else if (name == L"fullBackUpTree_previous") {
        showFirstPage();
    } else if (name == L"fullBackUpTree_next") {
        showSecondPage();
    } else if (name == L"fullBackUpTree_create") {
        createClick();
    } else if (name == L"fullBackUpTree_exist") {
        existClick();
    } else if (name == kExpand) {
        expandClick(msg);
    } else if (name == kCheck) {
        checkClick(msg);
    }
}

LRESULT FullBackUpTreeDialog::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kExpandNodeMessage) {
        // The node may have gone since the request was posted.
        if (isNodeInTree(reinterpret_cast<void*>(wParam))) {
            // The 1 marks the loader's request and leads itemDoubleClick to the stored records.
            itemDoubleClick(reinterpret_cast<BackupTreeNode*>(wParam), 1);
        }
        return 0;
    }
    return BackupDialogWindow::HandleMessage(msg, wParam, lParam);
}

}  // namespace Orvane
