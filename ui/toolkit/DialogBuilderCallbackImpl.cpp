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
#include "ui/toolkit/MsgFrameElement.h"
#include "ui/toolkit/MyFileElement.h"
#include "ui/toolkit/RenameRichEdit.h"
#include "ui/toolkit/RoundGif.h"
#include "ui/toolkit/ScaleButton.h"
#include "ui/toolkit/ScaleIconButton.h"
#include "ui/toolkit/ScaleImgButton.h"
#include "ui/toolkit/SearchTxt.h"
#include "ui/toolkit/ShareElements.h"
#include "ui/toolkit/SelectallCheckBox.h"
#include "ui/toolkit/TeamSpaceManageElements.h"
#include "ui/toolkit/TeamspaceFileElement.h"
#include "ui/toolkit/TileLayoutList.h"
#include "ui/toolkit/TransferElements.h"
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
    {L"MyFilesListContainerElement", &make<MyFilesListContainerElement>},
    {L"MyFilesTileLayoutListContainerElement", &make<MyFilesTileLayoutListContainerElement>},
    {L"MyShareListContainerElement", &make<CMyShareElementUI>},
    {L"Share2MeListContainerElement", &make<Share2MeListContainerElement>},
    {L"Share2MeTileLayoutListContainerElement", &make<Share2MeTileLayoutListContainerElement>},
    {L"MyShareTileLayoutListContainerElement", &make<MyShareTileLayoutListContainerElement>},
    {L"TeamSpaceTileLayoutListContainerElement", &make<TeamSpaceTileLayoutListContainerElement>},
    {L"TransTaskListContainerElement", &make<TransTaskListContainerElement>},
    {L"TransTaskCompleteListContainerElement", &make<TransTaskListContainerElement>},
    {L"TileLayoutList", &make<CTileLayoutListUI>},
    {L"CustomList", &make<CCustomListUI>},
    {L"SearchTxt", &make<CSearchTxtUI>},
    {L"UploadFrameTreeNode", &make<UploadFrameTreeNode>},
    {L"ShareFrameTileLayoutListContainerElement", &make<ShareFrameTileLayoutListContainerElement>},
    {L"ShareFrameListContainerElement", &make<ShareFrameListContainerElement>},
    {L"MyFilesRichEditUI", &make<CRenameRichEditUI>},
    {L"ItemCheckBox", &make<CItemCheckBoxUI>},
    {L"SelectallCheckBox", &make<CSelectallCheckBoxUI>},
    {L"MyShareElement", &make<CMyShareElementUI>},
    {L"FileVersionListContainerElement", &make<FileVersionListContainerElement>},
    {L"TeamspaceListFileContainerElement", &make<TeamspaceListFileElement>},
    {L"TeamSpaceFilesTileLayoutListContainerElement", &make<TeamspaceTileFileElement>},
    {L"TeamSpaceManageListContainerElement", &make<TeamSpaceManageListContainerElement>},
    {L"TeamSpaceManageTileLayoutListContainerElement", &make<TeamSpaceManageTileLayoutListContainerElement>},
    {L"TeamSpaceManageListUserContainerElement", &make<TeamSpaceManageListUserContainerElement>},
    {L"MsgFrameListContainerElement", &make<MsgFrameListContainerElement>},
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
    {L"TransErrorListContainerElement", &make<TransErrorListContainerElement>},
    {L"FullBackUpErrorListContainerElement", &make<FullBackUpErrorListContainerElement>},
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
