#pragma once
// The cloud folder picker's data source in the add-in: the signed-in user's folders,
// listed, created and renamed through the local service (CommonFileDailogThriftClient).
#include <cstdint>
#include <memory>
#include <string>

#include "OrvaneThriftService_types.h"
#include "ui/toolkit/CommonFileDialogNotify.h"

namespace Orvane {

// The service record each item carries.
struct OfficeItemData {
    int64_t nodeId = -1;
    int64_t userId = -1;
    int32_t userType = 0;
    bool notRoot = true;
};

class MyFileCommonFileDialogThriftNotify : public ICommonFileDialogNotify {
public:
    MyFileCommonFileDialogThriftNotify(int64_t userId, int32_t userType, int language);

    // 0; -5 when the parent cannot be listed; -2 when the service call fails.
    int listChildren(const CommonFileDialogItemPtr& parent, CommonFileDialogItemList& children) override;
    std::wstring getIcon(const CommonFileDialogItemPtr& item) override;
    CommonFileDialogItemPtr createFolder(const CommonFileDialogItemPtr& parent) override;
    // The service's answer; -5 for an item without a usable record or an empty name.
    int renameItem(const CommonFileDialogItemPtr& item, const std::wstring& name) override;
    bool isButtonVisible(const CommonFileDialogItemPtr& item, int button) override;
    bool canSelect(const CommonFileDialogItemPtr& item) override;
    bool canConfirm(const CommonFileDialogItemPtr&) override { return true; }
    int deleteItem(const CommonFileDialogItemPtr&) override { return -4; }
    bool isRenamable(const CommonFileDialogItemPtr&) override { return false; }
    std::shared_ptr<OfficeItemData> newItemData() const { return std::make_shared<OfficeItemData>(); }

    static std::shared_ptr<OfficeItemData> dataOf(const CommonFileDialogItemPtr& item);

private:
    std::wstring text(const std::wstring& key) const;
    // An item below parent for a node the service returned, carrying the parent's user.
    CommonFileDialogItemPtr childItem(const CommonFileDialogItemPtr& parent, const OfficeItemData& parentData,
                                      const OrvaneThriftService::File_Node& node, int32_t type, int32_t kind);

    int64_t userId_;
    int32_t userType_;
    int language_;
};

}  // namespace Orvane
