/*
 * Feeds the cloud folder picker by turning remote nodes into picker items and picker actions into
 * service calls. The picker starts with a null parent to get the root item, then passes items back
 * to have their children listed. Each item's data holds the node id and the context that reaches
 * it, and listing and folder creation hand that context down to the new items. Derived sources
 * change the record type through newItemData, while the code here reads only the base part.
 */
#include "ui/spaces/MyFileCommonFileDialogNotify.h"

#include <list>

#include "foundation/FileRecords.h"
#include "foundation/LangText.h"
#include "foundation/PageRecords.h"
#include "foundation/RegistryValues.h"
#include "foundation/SkinConfMgr.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserInfoMgr.h"

namespace Orvane {
namespace {

constexpr int kFolderKind = 3;
constexpr int kListingLimit = 1000;

// Only items with the source flag that makeItem sets and with type 0, a folder, can be opened;
// files are listed but have no children.
bool isListableFolder(const CommonFileDialogItemPtr& item) {
    return item != nullptr && item->sourceFlag == 1 && item->type == 0;
}

}  // namespace

// The kind decides more than the icon: isButtonVisible hides the buttons on a computer folder by
// it.
int pickerKindOf(const FILE_DIR_INFO& node) {
    if (node.extraType == L"computer") return 1;
    if (node.extraType == L"disk") return 2;
    return 0;
}

MyFileCommonFileDialogNotify::MyFileCommonFileDialogNotify(UserContext* context, int language)
    : m_context(context), m_language(language) {}

std::shared_ptr<MyFileCommonFileDialogData> MyFileCommonFileDialogNotify::itemData(const CommonFileDialogItemPtr& item) {
    if (item == nullptr) return nullptr;
    // The cast relies on makeItem having stored a pointer to the base record; data stored as a
    // pointer to any other type must not reach this line.
    return std::static_pointer_cast<MyFileCommonFileDialogData>(item->data);
}

// listChildren, listFolder and createFolder make their records through this virtual call, so a
// source that overrides it gets its own record type in each item without rewriting them.
std::shared_ptr<MyFileCommonFileDialogData> MyFileCommonFileDialogNotify::newItemData() {
    return std::make_shared<MyFileCommonFileDialogData>();
}

std::wstring MyFileCommonFileDialogNotify::commonText(const std::wstring& key) const {
    return LangText(m_language).getCommonText(key);
}

std::wstring MyFileCommonFileDialogNotify::skinImage(const std::wstring& name) {
    return getAppPath() + L"skin\\Image\\" + name;
}

CommonFileDialogItemPtr MyFileCommonFileDialogNotify::makeItem(const std::wstring& path, const std::wstring& name,
                                                               int type,
                                                               const std::shared_ptr<MyFileCommonFileDialogData>& data) {
    auto item = std::make_shared<st_CommonFileDialogItem>();
    item->name = name;
    item->path = path;
    item->type = type;
    item->sourceFlag = 1;
    // Always stored as the base record, so itemData reads every source's records alike.
    item->data = std::static_pointer_cast<void>(data);
    item->notify = this;
    return item;
}

int MyFileCommonFileDialogNotify::listChildren(const CommonFileDialogItemPtr& parent,
                                               CommonFileDialogItemList& children) {
    // No parent means the picker asks for the top level, which is the single root item. Its path
    // is empty, so the paths below it start with a backslash.
    if (parent == nullptr) {
        std::shared_ptr<MyFileCommonFileDialogData> data = newItemData();
        if (data == nullptr) return kUnusableItem;
        data->id = 0;
        data->userContext = m_context;
        // Level 0 has to be set by hand because a fresh record starts at 1; getIcon knows the root
        // by it.
        data->level = 0;
        CommonFileDialogItemPtr root = makeItem(L"", commonText(L"common_file_dialog_default_myfile_name"), 0, data);
        root->autoExpand = true;
        children.push_back(root);
        return 0;
    }
    if (!isListableFolder(parent)) return kUnusableItem;
    return listFolder(parent, children);
}

int MyFileCommonFileDialogNotify::listFolder(const CommonFileDialogItemPtr& parent, CommonFileDialogItemList& children) {
    std::shared_ptr<MyFileCommonFileDialogData> parentData = itemData(parent);
    if (parentData == nullptr || parentData->userContext == nullptr) return kUnusableItem;
    // The parent's context is used rather than m_context, so a folder of another space is listed
    // through the context that reaches it, and its children inherit that context.
    UserContext* context = parentData->userContext;
    PathRecord path = context->getPathMgr()->makePath();
    path.id = parentData->id;
    PageParam page;
    page.limit = kListingLimit;
    page.orders = {OrderParam{"type", "asc"}, OrderParam{"name", "asc"}};
    std::list<FILE_DIR_INFO> nodes;
    int64_t total = 0;
    // A refused listing returns before anything is added, so children stays as the caller passed
    // it.
    if (context->getSyncFileSystemMgr()->listRemote(path, nodes, page, total) != 0) return kListingRefused;
    for (const FILE_DIR_INFO& node : nodes) {
        std::shared_ptr<MyFileCommonFileDialogData> data = newItemData();
        if (data == nullptr) return kUnusableItem;
        data->id = node.id;
        data->userContext = context;
        // Paths grow from the parent's: below the root with its empty path, a folder Docs gets
        // \Docs, and a folder Old inside it gets \Docs\Old. The data keeps the record's default
        // level.
        CommonFileDialogItemPtr item = makeItem(parent->path + L"\\" + node.name, node.name, node.type, data);
        item->kind = pickerKindOf(node);
        children.push_back(item);
    }
    return 0;
}

std::wstring MyFileCommonFileDialogNotify::getIcon(const CommonFileDialogItemPtr& item) {
    std::shared_ptr<MyFileCommonFileDialogData> data = itemData(item);
    if (data == nullptr) return std::wstring();
    // The level is tested before the type because the root is a folder too and would otherwise get
    // the ordinary folder icon.
    if (data->level == 0) return skinImage(L"ic_pop_myfiles.png");
    return SkinConfMgr::getInstance()->getIconByType(item->type, item->name, item->kind);
}

bool MyFileCommonFileDialogNotify::isButtonVisible(const CommonFileDialogItemPtr& item, int button) {
    // kButtonOk gets false for each item, and files show no button. The other buttons appear on
    // folders, including a disk (kind 2), but not on a computer (kind 1).
    if (item == nullptr || button == kButtonOk || item->type != 0) return false;
    return item->kind != 1;
}

CommonFileDialogItemPtr MyFileCommonFileDialogNotify::createFolder(const CommonFileDialogItemPtr& parent) {
    std::shared_ptr<MyFileCommonFileDialogData> parentData = itemData(parent);
    if (parentData == nullptr || parentData->userContext == nullptr) return nullptr;
    UserContext* context = parentData->userContext;
    SyncFileSystemMgr* files = context->getSyncFileSystemMgr();
    std::wstring name = commonText(L"common_file_dialog_default_new_folder_name");
    PathRecord folder = context->getPathMgr()->makePath();
    // The two path records differ on purpose: the name query describes a node to be made, so the
    // parent's id goes into parentId, while createFolder below takes the parent itself as id.
    folder.parentId = parentData->id;
    // name goes in as the default text and may come back changed. The folder, the item's name and
    // its path all use the value after this call.
    if (files->getNewName(folder, name) != 0) return nullptr;
    PathRecord where = context->getPathMgr()->makePath();
    where.id = parentData->id;
    FILE_DIR_INFO created;
    if (files->createFolder(where, name, created, kFolderKind) != 0) return nullptr;
    std::shared_ptr<MyFileCommonFileDialogData> data = newItemData();
    if (data == nullptr) return nullptr;
    data->id = created.id;
    data->userContext = context;
    return makeItem(parent->path + L"\\" + name, name, 0, data);
}

bool MyFileCommonFileDialogNotify::ownPathOf(const CommonFileDialogItemPtr& item, PathRecord& path) const {
    std::shared_ptr<MyFileCommonFileDialogData> data = itemData(item);
    // An id of -1 is the record's default and means no node was assigned, so such an item must not
    // reach a rename or delete.
    if (data == nullptr || data->userContext == nullptr || data->id == -1 || m_context == nullptr) return false;
    path = m_context->getPathMgr()->makePath();
    path.id = data->id;
    // The record comes from the source's own context, through which the caller then works, but the
    // owner is the user of the item's context; the two can differ in a derived source.
    path.ownerId = data->userContext->getUserInfoMgr()->getUserId();
    return true;
}

int MyFileCommonFileDialogNotify::renameItem(const CommonFileDialogItemPtr& item, const std::wstring& name) {
    PathRecord path;
    // Both checks come before the service call, so kUnusableItem means nothing was sent; other
    // results are the service's own code.
    if (name.empty() || !ownPathOf(item, path)) return kUnusableItem;
    return m_context->getSyncFileSystemMgr()->renameNode(path, name, kFolderKind);
}

int MyFileCommonFileDialogNotify::deleteItem(const CommonFileDialogItemPtr& item) {
    PathRecord path;
    if (!ownPathOf(item, path)) return kUnusableItem;
    return m_context->getSyncFileSystemMgr()->deleteNode(path, kFolderKind);
}

}  // namespace Orvane
