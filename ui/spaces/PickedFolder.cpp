#include "ui/spaces/PickedFolder.h"

#include <map>

namespace Orvane {

CommonFileDialogItemList& pickedFolders(PickedFolderOwner owner) {
    static std::map<PickedFolderOwner, CommonFileDialogItemList> lists;
    return lists[owner];
}

void storePickedFolder(PickedFolderOwner owner, const CommonFileDialogItemList& result) {
    if (result.size() != 1) return;
    CommonFileDialogItemList& list = pickedFolders(owner);
    list.clear();
    list.push_back(result.front());
}

int pickFolder(CommonFileDialog& picker, PickedFolderOwner owner, int buttonMode, CommonFileDialogItemPtr& chosen) {
    chosen.reset();
    pickedFolders(owner).clear();
    const int result = picker.showModal(
        [owner](const CommonFileDialogItemList& items) { storePickedFolder(owner, items); }, buttonMode);
    const CommonFileDialogItemList& list = pickedFolders(owner);
    if (result == CommonFileDialog::kResultConfirmed && !list.empty()) chosen = list.front();
    return result;
}

}  // namespace Orvane
