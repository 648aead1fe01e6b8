#pragma once
// MyFileCommonFileDialogNotify: the cloud folder picker's data source over the user's own
// files: one root item ("my files", the space's root folder) and the folders below it, with
// the create, move and copy buttons. It is also the base of the other three data sources,
// which share its folder lister and its create, rename and delete.
//
// Each item carries a MyFileCommonFileDialogData (read it with itemData): the node id, the
// context through which the node is reached and the item's level. Items keep a raw pointer
// to the source; the picker owns the source and deletes it. listChildren may run on the
// loading frame's thread, every other call on the interface thread; the service calls are
// synchronous.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/tomrel/TomrelRecords.h"
#include "ui/toolkit/CommonFileDialogNotify.h"

class UserContext;
struct FILE_DIR_INFO;

namespace Orvane {

// The item data of every data source here (the team-space sources' records derive from it).
struct MyFileCommonFileDialogData {
    virtual ~MyFileCommonFileDialogData() = default;
    int64_t id = -1;  // node id; 0 is the root folder of the item's space
    UserContext* userContext = nullptr;
    // 0 the root item (my files, or the list of team spaces); 1 a team space, the current
    // team space's root or a my-files folder; 2 a folder inside a team space.
    int level = 1;
};

class MyFileCommonFileDialogNotify : public ICommonFileDialogNotify {
public:
    // Result codes of listChildren, renameItem and deleteItem besides the service's own.
    enum : int { kUnusableItem = -5, kListingRefused = -2 };  // -5: no item data, not listable, empty name

    // context: the main user context; language: 2052 or 2057, the texts' language.
    MyFileCommonFileDialogNotify(UserContext* context, int language);

    int listChildren(const CommonFileDialogItemPtr& parent, CommonFileDialogItemList& children) override;
    std::wstring getIcon(const CommonFileDialogItemPtr& item) override;
    CommonFileDialogItemPtr createFolder(const CommonFileDialogItemPtr& parent) override;
    int renameItem(const CommonFileDialogItemPtr& item, const std::wstring& name) override;
    bool isButtonVisible(const CommonFileDialogItemPtr& item, int button) override;
    int deleteItem(const CommonFileDialogItemPtr& item) override;
    // A fresh record at this source's defaults (node id -1, no context, level 1); null when
    // none can be made.
    virtual std::shared_ptr<MyFileCommonFileDialogData> newItemData();

    // The item's data; null for no item or an item without data.
    static std::shared_ptr<MyFileCommonFileDialogData> itemData(const CommonFileDialogItemPtr& item);

    UserContext* context() const { return m_context; }
    int language() const { return m_language; }

protected:
    // The folder's children (folders and files), at most 1000, folders first, then by name.
    int listFolder(const CommonFileDialogItemPtr& parent, CommonFileDialogItemList& children);
    // A listable cloud item of this source holding data.
    CommonFileDialogItemPtr makeItem(const std::wstring& path, const std::wstring& name, int type,
                                     const std::shared_ptr<MyFileCommonFileDialogData>& data);
    std::wstring commonText(const std::wstring& key) const;
    // The install folder's picture skin\Image\<name>.
    static std::wstring skinImage(const std::wstring& name);

    UserContext* m_context;
    int m_language;

private:
    // The source's own path record of the item's node for rename and delete; false when the
    // item lacks what that needs.
    bool ownPathOf(const CommonFileDialogItemPtr& item, PathRecord& path) const;
};

// The kind of an item made from a node: 1 a "computer" folder, 2 a "disk" folder, else 0.
int pickerKindOf(const FILE_DIR_INFO& node);

}  // namespace Orvane
