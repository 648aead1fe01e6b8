#pragma once
// What the file pages show or start outside their own controls: message boxes and the
// notice strip, the local and cloud choosers, the open, versions and sharing dialogs,
// transfers, and the wait behind the loading frame. The page calls only this, so tests
// answer every window with a script. Interface thread only.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "foundation/FileRecords.h"
#include "platform/win32/Types.h"
#include "ui/toolkit/ShellCommonFileDialog.h"

namespace boost {
class thread;
}
namespace DuiLib {
class CPaintManagerUI;
}
class UserContext;

namespace Orvane {

// The folder the user confirmed in the cloud picker.
struct PickedFolder {
    int64_t id = -1;
    UserContext* userContext = nullptr;
};

// Which data source the cloud picker browses.
// SharedFolder: one folder of a space (the request's root) and what lies below it.
// CurrentTeamSpace: the folders of the team space whose context the picker gets.
enum class PickerSource { MyFiles, TeamSpacesToSave, SaveToMyFiles, SharedFolder, CurrentTeamSpace };

struct PickerRequest {
    PickerSource source = PickerSource::MyFiles;
    std::wstring okText;     // the first text of the picker
    std::wstring titleText;  // its four other texts
    int buttonMode = 2;      // CommonFileDialog::kModeCopyMove, kModeNone...
    int64_t rootId = -1;     // SharedFolder: the folder shown as the picker's root
    std::wstring rootName;
};

class SpaceDialogs {
public:
    virtual ~SpaceDialogs() = default;

    // A modal box of the page (buttons 0 OK, 1 OK and Cancel; icon kind of NoticeParam);
    // true when the user confirmed.
    virtual bool ask(int buttons, int iconKind, const std::wstring& titleKey, const std::wstring& textKey) = 0;
    // The notice strip (kind of SimpleNoticeFrame) with the key's text already formatted.
    virtual void notice(int kind, const std::wstring& key, const std::wstring& text) = 0;
    // The local chooser; true when the user confirmed (paths filled as the chooser does).
    virtual bool chooseLocal(const ShellCommonFileDialogParam& param, std::list<std::wstring>& paths) = 0;
    // The cloud folder picker, modal: its result (0 confirmed), the operation chosen (0 copy,
    // 1 move) and, when exactly one folder was confirmed in this showing, that folder.
    virtual int pickFolder(UserContext* ctx, const PickerRequest& request, int& operation, PickedFolder& target,
                           bool& picked) = 0;
    // The double-click dialog of a file: 1 open, 2 download, anything else nothing.
    virtual int openFileDialog(UserContext* ctx, const UIFileNode& node, bool canOpen) = 0;
    virtual void showVersions(UserContext* ctx, const UIFileNode& node, int64_t userId) = 0;
    virtual void showShareFrame(UserContext* ctx, const UIFileNode& node) = 0;
    // showShareButton: the list offers the way on to the share window.
    virtual void showShareLinkDialog(UserContext* ctx, const UIFileNode& node, bool showShareButton) = 0;
    // Transfers: 0 when started.
    virtual int startUpload(const std::list<std::wstring>& paths, const UIFileNode& target) = 0;
    virtual int startDownload(const std::list<UIFileNode>& nodes, const std::wstring& folder, bool toOpen) = 0;
    // Shows the modal loading frame over rect (main window client coordinates) until the
    // loader has ended.
    virtual void waitBehindFrame(boost::thread* loader, const RECT& rect) = 0;
    // Runs task on a thread of its own behind the modal loading window over rect; true once
    // it ran to its end (false: the window failed or was closed before the task ended).
    virtual bool runBehindFrame(const std::function<void()>& task, const RECT& rect) = 0;
    // The interface thread's wait between two looks at a running load.
    virtual void pause(int milliseconds) = 0;

    // The real windows, owned by the main window with that paint manager.
    static std::unique_ptr<SpaceDialogs> create(DuiLib::CPaintManagerUI* paintManager, UserContext* ctx);
};

}  // namespace Orvane
