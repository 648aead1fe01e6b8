#pragma once
// ICommonFileDialogNotify: the data source behind the cloud folder picker. The picker asks
// it for every row's children, icon, buttons and names and knows nothing of the cloud;
// each row it makes must carry notify = itself. listChildren may be called on the loading
// frame's thread; every other call comes on the interface thread.
#include <list>
#include <memory>
#include <string>

#include "ui/toolkit/CommonFileDialogItem.h"

namespace Orvane {

typedef std::shared_ptr<st_CommonFileDialogItem> CommonFileDialogItemPtr;
typedef std::list<CommonFileDialogItemPtr> CommonFileDialogItemList;

class ICommonFileDialogNotify {
public:
    // Button bits of isButtonVisible.
    enum : int { kButtonCreate = 1, kButtonMove = 2, kButtonCopy = 4, kButtonOk = 8 };

    virtual ~ICommonFileDialogNotify() = default;
    // 0 with the rows appended; parent empty for the roots.
    virtual int listChildren(const CommonFileDialogItemPtr& parent, CommonFileDialogItemList& children) = 0;
    // Path of the row's icon picture; empty for none.
    virtual std::wstring getIcon(const CommonFileDialogItemPtr& item) = 0;
    // A new folder under parent with a unique default name; empty when it failed.
    virtual CommonFileDialogItemPtr createFolder(const CommonFileDialogItemPtr& parent) = 0;
    // 0 when the item now bears the name.
    virtual int renameItem(const CommonFileDialogItemPtr& item, const std::wstring& name) = 0;
    virtual bool isButtonVisible(const CommonFileDialogItemPtr& item, int button) = 0;
    virtual bool canSelect(const CommonFileDialogItemPtr&) { return true; }
    virtual bool canConfirm(const CommonFileDialogItemPtr&) { return true; }
    // 0 when deleted.
    virtual int deleteItem(const CommonFileDialogItemPtr&) { return -4; }
    virtual bool isRenamable(const CommonFileDialogItemPtr&) { return false; }
};

}  // namespace Orvane
