/*
 * Turns a wish to download or open cloud files into a SpaceDialogs::startDownload call, whose last
 * argument is true for an open and false for a plain download. The first function settles the
 * target folder, from the settings or from a chooser. The second asks what to do and then makes a
 * cache folder or hands over to the caller's save step.
 */
#include "ui/spaces/LocalDownload.h"

#include <string>

#include "foundation/ExtensionLists.h"
#include "foundation/LogAssist.h"
#include "foundation/PathUtil.h"
#include "foundation/UserConfig.h"
#include "ui/spaces/OpenFileCache.h"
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
        // Set around the chooser alone and cleared before the returns below, so a cancelled or bad
        // choice does not block the next download.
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

void openOrSaveFile(SpaceDialogs& dialogs, UserContext* ctx, const UIFileNode& node, const ModalStep& whileModal,
                    const std::function<void()>& save, const char* function, const char* module) {
    int answer = 0;
    // whileModal is called without a test here, so it must hold a callable. If it never runs the
    // step, answer stays 0 and nothing happens.
    whileModal([&] { answer = dialogs.openFileDialog(ctx, node, isOpenableExt(node.fileData.name)); });
    if (answer == 1) {
        // A fresh folder of its own for each open: two opens in one second must not share one.
        std::wstring cache;
        if (makeOpenFileCacheFolder(cache) != 0) {
            CLogAssist::WriteLog(function, __LINE__, module, LOG_ERROR, -1, "create cache folder failed.");
            return;
        }
        dialogs.startDownload({node}, cache, true);
    } else if (answer == 2) {
        save();
    }
}

}  // namespace Orvane
