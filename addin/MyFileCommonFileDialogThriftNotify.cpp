/*
 * Supplies the folder picker with the user's cloud folders and carries out its create and rename
 * requests through CommonFileDailogThriftClient. Each item carries an OfficeItemData record with
 * the node id and the user it belongs to; later calls read that record back to know what to ask
 * the service. Listing starts with a null parent, which yields the root item, and goes down from
 * there.
 */
#include "addin/MyFileCommonFileDialogThriftNotify.h"

#include "addin/CommonFileDailogThriftClient.h"
#include "foundation/LangText.h"
#include "foundation/RegistryValues.h"
#include "foundation/SkinConfMgr.h"
#include "foundation/StrUtil.h"

namespace Orvane {

namespace {
constexpr int kCannotList = -5;
constexpr int kServiceFailed = -2;
constexpr int kFolderKindLocked = 1;
}  // namespace

MyFileCommonFileDialogThriftNotify::MyFileCommonFileDialogThriftNotify(int64_t userId, int32_t userType, int language)
    : userId_(userId), userType_(userType), language_(language) {}

// Uses the language given at construction, not the add-in's current one.
std::wstring MyFileCommonFileDialogThriftNotify::text(const std::wstring& key) const {
    return LangText(language_).getCommonText(key);
}

// User id and type are taken over from the parent, so a whole tree stays with the user of its
// root. The path grows by one step: parent "\A" and node "B" give "\A\B". The item points back to
// this object, which therefore has to outlive it.
CommonFileDialogItemPtr MyFileCommonFileDialogThriftNotify::childItem(const CommonFileDialogItemPtr& parent,
                                                                      const OfficeItemData& parentData,
                                                                      const OrvaneThriftService::File_Node& node,
                                                                      int32_t type, int32_t kind) {
    auto item = std::make_shared<st_CommonFileDialogItem>();
    item->name = utf8ToWide(node.name);
    item->path = parent->path + L"\\" + item->name;
    item->type = type;
    item->kind = kind;
    item->sourceFlag = 1;
    auto record = newItemData();
    record->nodeId = node.id;
    record->userId = parentData.userId;
    record->userType = parentData.userType;
    item->data = record;
    item->notify = this;
    return item;
}

std::shared_ptr<OfficeItemData> MyFileCommonFileDialogThriftNotify::dataOf(const CommonFileDialogItemPtr& item) {
    // The cast checks nothing at run time, so it relies on data having been set by this class.
    return item ? std::static_pointer_cast<OfficeItemData>(item->data) : nullptr;
}

int MyFileCommonFileDialogThriftNotify::listChildren(const CommonFileDialogItemPtr& parent,
                                                     CommonFileDialogItemList& children) {
    // The root is made up locally without asking the service. Its node id 0 is what the next
    // listing sends, and notRoot = false lets getIcon recognise it.
    if (!parent) {
        auto root = std::make_shared<st_CommonFileDialogItem>();
        root->name = text(L"common_file_dialog_default_myfile_name");
        root->type = 0;
        root->sourceFlag = 1;
        root->autoExpand = true;
        auto data = newItemData();
        data->nodeId = 0;
        data->userId = userId_;
        data->userType = 1;
        data->notRoot = false;
        root->data = data;
        root->notify = this;
        children.push_back(root);
        return 0;
    }
    auto data = dataOf(parent);
    // Only items of this source with type 0, the folders, can be listed.
    if (parent->sourceFlag != 1 || parent->type != 0 || !data) return kCannotList;
    std::vector<OrvaneThriftService::File_Node> nodes;
    if (CommonFileDailogThriftClient::getInstance()->listRemoteDir(nodes, data->nodeId, data->userId, data->userType) != 0)
        return kServiceFailed;
    // Children are appended, not replaced, and only after the service has answered, so a failure
    // leaves the caller's list as it was.
    for (const auto& node : nodes) children.push_back(childItem(parent, *data, node, node.type, node.extraType));
    return 0;
}

std::wstring MyFileCommonFileDialogThriftNotify::getIcon(const CommonFileDialogItemPtr& item) {
    auto data = dataOf(item);
    if (!data) return std::wstring();
    if (!data->notRoot) return getAppPath() + L"skin\\image\\ic_pop_myfiles.png";
    return SkinConfMgr::getInstance()->getIconByType(item->type, item->name, item->kind);
}

CommonFileDialogItemPtr MyFileCommonFileDialogThriftNotify::createFolder(const CommonFileDialogItemPtr& parent) {
    auto data = dataOf(parent);
    // An id of -1 marks a record that names no real user or node.
    if (!data || data->userId == -1 || data->nodeId == -1) return nullptr;
    CommonFileDailogThriftClient* client = CommonFileDailogThriftClient::getInstance();
    std::wstring name = client->getNewName(data->userId, data->userType, data->nodeId,
                                           text(L"common_file_dialog_default_new_folder_name"));
    if (name.empty()) return nullptr;
    OrvaneThriftService::File_Node node = client->createFolder(data->userId, data->userType, data->nodeId, name);
    // This also catches a call that did not get through, which comes back with id -1 and an empty
    // name.
    if (node.id < 0 || node.name.empty()) return nullptr;
    // Type 0 and kind 0 make the new item an unlocked folder, so it can be selected and renamed at
    // once.
    return childItem(parent, *data, node, 0, 0);
}

int MyFileCommonFileDialogThriftNotify::renameItem(const CommonFileDialogItemPtr& item, const std::wstring& name) {
    auto data = dataOf(item);
    if (!data || data->userId == -1 || data->nodeId == -1 || name.empty()) return kCannotList;
    // Returns the service's answer, or -1 when the call failed. The item keeps its old name and
    // path here.
    return CommonFileDailogThriftClient::getInstance()->renameFolder(data->userId, data->userType, data->nodeId, name);
}

bool MyFileCommonFileDialogThriftNotify::isButtonVisible(const CommonFileDialogItemPtr& item, int button) {
    // Without an item there is nothing to act on, whereas canSelect accepts a null item.
    if (!item || button == kButtonMove || button == kButtonCopy || item->type != 0) return false;
    return item->kind != kFolderKindLocked;
}

bool MyFileCommonFileDialogThriftNotify::canSelect(const CommonFileDialogItemPtr& item) {
    return !item || item->kind != kFolderKindLocked;
}

}  // namespace Orvane
