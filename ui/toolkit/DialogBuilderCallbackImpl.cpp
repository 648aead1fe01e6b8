#include "ui/toolkit/DialogBuilderCallbackImpl.h"

#include <cwchar>
#include <new>

#include "ui/toolkit/BackupTreeNode.h"
#include "ui/toolkit/ChildLayoutEx.h"
#include "ui/toolkit/CustomCombo.h"
#include "ui/toolkit/CustomList.h"
#include "ui/toolkit/GroupButton.h"
#include "ui/toolkit/ItemCheckBox.h"
#include "ui/toolkit/LeftOption.h"
#include "ui/toolkit/RoundGif.h"
#include "ui/toolkit/ScaleButton.h"
#include "ui/toolkit/ScaleIconButton.h"
#include "ui/toolkit/ScaleImgButton.h"
#include "ui/toolkit/SearchTxt.h"
#include "ui/toolkit/SelectallCheckBox.h"
#include "ui/toolkit/TileLayoutList.h"
#include "ui/toolkit/UploadFrameTreeNode.h"
#include "ui/toolkit/UserListControl.h"
#include "ui/toolkit/UserPhoto.h"

namespace Orvane {

namespace {

template <class Control>
DuiLib::CControlUI* make() {
    return new (std::nothrow) Control();
}

// Searched in this order; a class answers to one row per name it has in skins.
const DialogBuilderCallbackImpl::Row kRows[] = {
    {L"ChildLayoutEx", &make<ChildLayoutEx>},
    // "MyFilesListContainerElement", "MyFilesTileLayoutListContainerElement",
    // "MyShareListContainerElement", "Share2MeListContainerElement",
    // "Share2MeTileLayoutListContainerElement", "MyShareTileLayoutListContainerElement",
    // "TeamSpaceTileLayoutListContainerElement", "TransTaskListContainerElement",
    // "TransTaskCompleteListContainerElement": their element classes come with their pages.
    {L"TileLayoutList", &make<CTileLayoutListUI>},
    {L"CustomList", &make<CCustomListUI>},
    {L"SearchTxt", &make<CSearchTxtUI>},
    {L"UploadFrameTreeNode", &make<UploadFrameTreeNode>},
    // "ShareFrameTileLayoutListContainerElement", "ShareFrameListContainerElement",
    // "MyFilesRichEditUI"
    {L"ItemCheckBox", &make<CItemCheckBoxUI>},
    {L"SelectallCheckBox", &make<CSelectallCheckBoxUI>},
    // "MyShareElement", "FileVersionListContainerElement", "TeamspaceListFileContainerElement",
    // "TeamSpaceFilesTileLayoutListContainerElement", "TeamSpaceManageListContainerElement",
    // "TeamSpaceManageTileLayoutListContainerElement", "TeamSpaceManageListUserContainerElement",
    // "MsgFrameListContainerElement"
    {L"CustomCombo", &make<CCustomComboUI>},
    {L"ScaleButton", &make<CScaleButtonUI>},
    {L"LeftOption", &make<CLeftOptionUI>},
    {L"ScaleImgButton", &make<CScaleImgButtonUI>},
    {L"UserPhoto", &make<CUserPhotoUI>},
    {L"ScaleIconButton", &make<CScaleIconButtonUI>},
    {L"RoundGif", &make<CRoundGifUI>},
    {L"GroupButton", &make<CGroupButtonUI>},
    {L"UserListControl", &make<CUserListControlUI>},
    {L"BackupTreeNode", &make<BackupTreeNode>},
    // "TransErrorListContainerElement", "FullBackUpErrorListContainerElement"
};

}  // namespace

DialogBuilderCallbackImpl* DialogBuilderCallbackImpl::getInstance() {
    static DialogBuilderCallbackImpl* instance = nullptr;
    if (instance == nullptr) instance = new DialogBuilderCallbackImpl();
    return instance;
}

const DialogBuilderCallbackImpl::Row* DialogBuilderCallbackImpl::rows(int& count) {
    count = static_cast<int>(sizeof(kRows) / sizeof(kRows[0]));
    return kRows;
}

DuiLib::CControlUI* DialogBuilderCallbackImpl::CreateControl(LPCTSTR className) {
    if (className == nullptr) return nullptr;
    int count = 0;
    const Row* table = rows(count);
    for (int i = 0; i < count; ++i) {
        if (std::wcscmp(table[i].className, className) == 0) return table[i].make();
    }
    return nullptr;
}

}  // namespace Orvane
