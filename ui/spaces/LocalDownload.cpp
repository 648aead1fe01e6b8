#include "ui/spaces/LocalDownload.h"

#include <string>

#include "foundation/PathUtil.h"
#include "foundation/UserConfig.h"
#include "ui/spaces/SpaceDialogs.h"
#include "ui/toolkit/NoticeParam.h"

namespace Orvane {

void downloadToLocalFolder(SpaceDialogs& dialogs, const std::list<UIFileNode>& nodes, bool& chooserOpen,
                           const ModalStep& whileModal) {
    if (nodes.empty() || chooserOpen) return;
    std::wstring folder = getUserConfigString(L"SETTINGS", L"DownloadPath", L"");
    if (folder.empty()) {
        ShellCommonFileDialogParam param;
        param.type = ShellCommonFileDialogParam::OneFolder;
        std::list<std::wstring> paths;
        chooserOpen = true;
        const bool confirmed = dialogs.chooseLocal(param, paths);
        chooserOpen = false;
        if (!confirmed) return;
        if (paths.size() != 1 || !pathExists(paths.front())) {
            const auto warn = [&] {
                dialogs.ask(0, NoticeParam::Warning, L"msg_setting_savetile", L"msg_setsyncdir_invalidpath");
            };
            if (whileModal) {
                whileModal(warn);
            } else {
                warn();
            }
            return;
        }
        folder = paths.front();
    }
    dialogs.startDownload(nodes, folder, false);
}

}  // namespace Orvane
