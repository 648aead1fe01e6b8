/*
 * Lets page code pass through its dialogs without a window or a user. A test sets the public
 * answer fields, runs the page, then reads the recorded calls. Replies to ask are used up one by
 * one, while the other answers stay until changed. The hooks run in the middle of a wait, before
 * the loader is joined or the task starts, so a test can act while the page is still waiting.
 */
#pragma once
// Every window a page opens through SpaceDialogs, recorded and answered from a script: the
// boxes and the strip, the local chooser, the cloud picker, the file dialogs and the
// transfers. A held loader is joined where the loading frame would wait for it.
#include <boost/thread.hpp>

#include <deque>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "ui/spaces/SpaceDialogs.h"

namespace Orvane::testing {

class ScriptedDialogs : public SpaceDialogs {
public:
    struct Asked {
        int buttons;
        int iconKind;
        std::wstring titleKey;
        std::wstring textKey;
    };
    struct Notice {
        int kind;
        std::wstring key;
        std::wstring text;
    };
    struct Upload {
        std::list<std::wstring> paths;
        UIFileNode target;
    };
    struct Download {
        std::list<UIFileNode> nodes;
        std::wstring folder;
        bool toOpen;
    };

    bool ask(int buttons, int iconKind, const std::wstring& titleKey, const std::wstring& textKey) override {
        asked.push_back({buttons, iconKind, titleKey, textKey});
        // With no reply left the question is declined. With answers {true}, a first box gets yes
        // and a second one no.
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void notice(int kind, const std::wstring& key, const std::wstring& text) override {
        notices.push_back({kind, key, text});
    }
    bool chooseLocal(const ShellCommonFileDialogParam& param, std::list<std::wstring>& paths) override {
        localTypes.push_back(param.type);
        // The paths are handed out even when localConfirmed is false, so a page that ignores the
        // result would be caught using them.
        paths = localPaths;
        return localConfirmed;
    }
    int pickFolder(UserContext* ctx, const PickerRequest& request, int& operation, PickedFolder& target,
                   bool& picked) override {
        pickers.push_back(request);
        pickerContext = ctx;
        // All outputs are written whatever pickResult says; the caller has to judge the result and
        // picked before it uses the target.
        operation = pickOperation;
        target = pickTarget;
        picked = pickedOne;
        return pickResult;
    }
    int openFileDialog(UserContext*, const UIFileNode& node, bool canOpen) override {
        opened.push_back(node.fileData.name);
        openCanOpen = canOpen;
        return openAnswer;
    }
    void showVersions(UserContext* ctx, const UIFileNode& node, int64_t userId) override {
        versions.push_back(node.fileData.name);
        versionsContext = ctx;
        versionsUser = userId;
    }
    void showShareFrame(UserContext*, const UIFileNode& node) override { shares.push_back(node.fileData.name); }
    void showShareLinkDialog(UserContext*, const UIFileNode& node, bool) override { links.push_back(node.fileData.name); }
    int startUpload(const std::list<std::wstring>& paths, const UIFileNode& target) override {
        // Recorded before the result is returned, so an upload that is made to fail still counts
        // as one that was started.
        uploads.push_back({paths, target});
        return uploadResult;
    }
    int startDownload(const std::list<UIFileNode>& nodes, const std::wstring& folder, bool toOpen) override {
        downloads.push_back({nodes, folder, toOpen});
        return 0;
    }
    void waitBehindFrame(boost::thread* loader, const RECT&) override {
        ++frames;
        // The hook must come before the join: it is the place to release a held loader, which join
        // would otherwise wait for without end.
        if (onFrame) onFrame();
        if (loader != nullptr && loader->joinable()) loader->join();
    }
    bool runBehindFrame(const std::function<void()>& task, const RECT&) override {
        ++loadingWindows;
        if (onLoadingWindow) onLoadingWindow();
        // Runs on the calling thread, so its effects are complete when this returns.
        task();
        return true;
    }
    void pause(int milliseconds) override {
        // Adds up the requested time without sleeping.
        paused += milliseconds;
        if (onPause) onPause();
    }

    // The keys of the strips shown and the text keys of the boxes asked, in order.
    std::vector<std::wstring> noticeKeys() const {
        std::vector<std::wstring> keys;
        for (const auto& shown : notices) keys.push_back(shown.key);
        return keys;
    }
    std::vector<std::wstring> askedTexts() const {
        std::vector<std::wstring> keys;
        for (const auto& box : asked) keys.push_back(box.textKey);
        return keys;
    }

    std::vector<Asked> asked;
    std::deque<bool> answers;
    std::vector<Notice> notices;
    std::vector<int> localTypes;
    std::list<std::wstring> localPaths;
    bool localConfirmed = false;
    std::vector<PickerRequest> pickers;
    UserContext* pickerContext = nullptr;  // the last picker's
    // Tests of a confirmed choice must set this, and pickedOne as well.
    int pickResult = -1;
    int pickOperation = 0;
    PickedFolder pickTarget;
    bool pickedOne = false;
    std::vector<std::wstring> opened;
    bool openCanOpen = false;
    int openAnswer = 0;
    std::vector<std::wstring> versions;
    int64_t versionsUser = -1;
    UserContext* versionsContext = nullptr;
    std::vector<std::wstring> shares;
    std::vector<std::wstring> links;
    std::vector<Upload> uploads;
    int uploadResult = 0;
    std::vector<Download> downloads;
    int frames = 0;
    int paused = 0;
    int loadingWindows = 0;
    std::function<void()> onLoadingWindow;
    std::function<void()> onFrame;
    std::function<void()> onPause;
};

}  // namespace Orvane::testing
