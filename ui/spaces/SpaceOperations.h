#pragma once
// Steps the file pages' operations share: the checks of dropped paths, uploads after the
// name question, the new-folder row, the strips after a folder was made or renamed, and the
// cloud picker with the name question after it. busy is the page's modal-busy flag, set
// while a modal window shows. Interface thread only.
#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>

#include "foundation/FileRecords.h"
#include "ui/spaces/SpaceDialogs.h"

class UserContext;
namespace DuiLib {
class CContainerUI;
class CControlUI;
class CPaintManagerUI;
}  // namespace DuiLib

namespace Orvane {

class CMyFileElementUI;

// True when every dropped path (not only the first) is a file or folder on a fixed local
// drive and no drive root; otherwise the box says so and the answer is false.
bool checkDroppedPaths(SpaceDialogs& dialogs, std::atomic<bool>& busy, const std::list<std::wstring>& paths);

enum class UploadStart { Started, Declined, Failed };

// Asks first when names in the target folder would be met (through mainCtx's proxy), then
// starts the upload. Declined: the user said no to the question.
UploadStart uploadAfterQuestion(SpaceDialogs& dialogs, std::atomic<bool>& busy, UserContext* mainCtx,
                         const std::list<std::wstring>& paths, const UIFileNode& target);

// The row of a folder still to be made (id -1) in parentId, named after the free name the
// folder's context makes of the "new folder" text, stamped now.
FILE_DIR_INFO newFolderPlaceholder(UserContext* folderContext, int64_t parentId, int32_t flags);

// Puts the placeholder's row of the item skin first in the view (a list, or tiles), scrolls to
// the top, clears the selection and opens the row's name editor. A row the view refuses is
// logged under the function's name; false then.
bool startNewFolderRow(DuiLib::CPaintManagerUI* pm, DuiLib::CContainerUI* view, const wchar_t* skin, bool list,
                       const FILE_DIR_INFO& placeholder, UserContext* context, const char* function, const char* module,
                       const char* logText);

// Shows a row's name in its edit and the tooltips (the tile's too).
void showRowName(DuiLib::CControlUI* row, DuiLib::CControlUI* edit, const std::wstring& name, bool tile);

// The strip after a drop: success when the upload started, failure when it did not; none when
// the user declined.
void noticeDropResult(SpaceDialogs& dialogs, UploadStart start);

// The strip after a committed name: of a new folder (creating) or a renamed node.
void noticeNameResult(SpaceDialogs& dialogs, bool creating, int result);

// The request of the cloud folder picker of that source, with the save text and the title of
// titleKey.
PickerRequest pickerRequest(PickerSource source, const wchar_t* titleKey, int buttonMode);

// The cloud folder picker of the request over ctx; true when this showing confirmed exactly
// one folder (in target).
bool pickConfirmedFolder(SpaceDialogs& dialogs, std::atomic<bool>& busy, UserContext* ctx, const PickerRequest& request,
                         int& operation, PickedFolder& target);
// The same with the request of pickerRequest.
bool pickConfirmedFolder(SpaceDialogs& dialogs, std::atomic<bool>& busy, UserContext* ctx, PickerSource source,
                         const wchar_t* titleKey, int buttonMode, int& operation, PickedFolder& target);

// True unless the folder (listed through ctx) holds a name of the nodes and the user
// declines to go on.
bool confirmNoNameConflict(SpaceDialogs& dialogs, std::atomic<bool>& busy, const std::list<UIFileNode>& nodes,
                           int64_t folderId, UserContext* ctx);

// Whether any selected node lies in that folder already.
bool anySelectedIn(const std::map<int64_t, UIFileNode>& selection, int64_t folderId);

}  // namespace Orvane
