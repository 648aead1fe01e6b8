/*
 * Feeds team spaces and their folders to a picker as a tree in which the level kept in each item's
 * data decides what can be done with it. A listing without a parent makes the root, and listing
 * that root gives either the spaces or the folders of one space, depending on the mode. Icons,
 * buttons, selection and renaming then compare levels and ask nothing of the cloud.
 */
#include "ui/spaces/TeamspaceCommonFileDialogNotify.h"

#include <vector>

#include "foundation/PageRecords.h"
#include "foundation/SkinConfMgr.h"
#include "foundation/StrUtil.h"
#include "foundation/TeamSpaceRecords.h"
#include "platform/tomrel/TeamSpaceResMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserContextMgr.h"

namespace Orvane {
namespace {

const char kViewerRole[] = "viewer";

}  // namespace

TeamspaceCommonFileDialogNotify::TeamspaceCommonFileDialogNotify(UserContext* context, int language, int mode)
    : MyFileCommonFileDialogNotify(context, language), m_mode(mode) {}

std::shared_ptr<MyFileCommonFileDialogData> TeamspaceCommonFileDialogNotify::newItemData() {
    return std::make_shared<TeamspaceCommonFileDialogData>();
}

// The -1 for missing data lies below every real level, so the level comparisons in the other
// methods turn such an item away.
int TeamspaceCommonFileDialogNotify::levelOf(const CommonFileDialogItemPtr& item) {
    std::shared_ptr<MyFileCommonFileDialogData> data = itemData(item);
    return data == nullptr ? -1 : data->level;
}

int TeamspaceCommonFileDialogNotify::listChildren(const CommonFileDialogItemPtr& parent,
                                                  CommonFileDialogItemList& children) {
    if (parent == nullptr) {
        std::shared_ptr<MyFileCommonFileDialogData> data = newItemData();
        if (data == nullptr) return kUnusableItem;
        data->userContext = m_context;
        // The mode doubles as the root's level. Mode 1 gives level 1, so that root is listed
        // through listFolder and can be selected, just like a space item in mode 0.
        data->level = m_mode;
        std::wstring name = commonText(L"common_file_dialog_default_teamspace_name");
        if (m_mode == kCurrentTeamSpace) {
            // Id 0 is the root folder of the space. In mode 0 the id stays -1, as no folder stands
            // behind that root.
            data->id = 0;
            name += L"(" + (m_context != nullptr ? m_context->getName() : std::wstring()) + L")";
        }
        CommonFileDialogItemPtr root = makeItem(L"", name, 0, data);
        root->autoExpand = true;
        children.push_back(root);
        return 0;
    }
    const int level = levelOf(parent);
    // Level -1 has to stop here, or it would fall through to listTeamSpaces below.
    if (parent->sourceFlag != 1 || parent->type != 0 || level < 0) return kUnusableItem;
    if (level > 0) return listFolder(parent, children);
    return listTeamSpaces(children);
}

// Items are appended one by one, so a failure part way leaves the earlier ones in children.
int TeamspaceCommonFileDialogNotify::listTeamSpaces(CommonFileDialogItemList& children) {
    if (m_context == nullptr) return kUnusableItem;
    std::vector<UserTeamSpaceNodeInfo> spaces;
    PageParam page;
    m_context->getTeamSpaceMgr()->listTeamSpaces(spaces, page);
    for (const UserTeamSpaceNodeInfo& space : spaces) {
        if (space.role == kViewerRole) continue;
        std::shared_ptr<MyFileCommonFileDialogData> data = newItemData();
        if (data == nullptr) return kUnusableItem;
        const std::wstring name = utf8ToWide(space.teamSpace.name);
        data->id = 0;
        // The root folder has id 0 in each space, so this context is what tells one space's root
        // from another's.
        data->userContext = UserContextMgr::getInstance()->createUserContext(m_context, space.teamId,
                                                                             UserContextType_TeamSpace, name);
        data->level = 1;
        children.push_back(makeItem(L"\\" + name, name, 0, data));
    }
    return 0;
}

std::wstring TeamspaceCommonFileDialogNotify::getIcon(const CommonFileDialogItemPtr& item) {
    const int level = levelOf(item);
    if (level < 0) return std::wstring();
    // Levels 0 and 1, the root and the spaces, share one picture. Folders and files below them get
    // an icon by type and name.
    if (level < 2) return skinImage(L"ic_pop_transto_teamspace.png");
    return SkinConfMgr::getInstance()->getIconByType(item->type, item->name, 0);
}

bool TeamspaceCommonFileDialogNotify::isButtonVisible(const CommonFileDialogItemPtr& item, int button) {
    // An item without data has level -1 and ends here, before its type is read.
    if (button == kButtonOk || levelOf(item) <= 0) return false;
    return item->type == 0;
}

bool TeamspaceCommonFileDialogNotify::canSelect(const CommonFileDialogItemPtr& item) { return levelOf(item) > 0; }

// Exactly 2, because level 1 is a whole team space and not a folder in it.
bool TeamspaceCommonFileDialogNotify::isRenamable(const CommonFileDialogItemPtr& item) { return levelOf(item) == 2; }

}  // namespace Orvane
