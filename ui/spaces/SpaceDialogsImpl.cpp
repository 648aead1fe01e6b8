// The real windows behind SpaceDialogs.
#include <boost/thread.hpp>

#include <chrono>

#include "foundation/LangText.h"
#include "platform/duilib/UIManager.h"
#include "ui/sharing/ShareFrameV2.h"
#include "ui/sharing/ShareLinkCountDialog.h"
#include "ui/spaces/FileVersionDialog.h"
#include "ui/spaces/MyFileCommonFileDialogNotify.h"
#include "ui/spaces/OpenFileDbClickDialog.h"
#include "ui/spaces/PickedFolder.h"
#include "ui/spaces/SaveToMyFileDialogNotify.h"
#include "ui/spaces/SpaceDialogs.h"
#include "ui/spaces/SpaceTransfers.h"
#include "ui/spaces/TeamspaceCommonFileDialogNotify.h"
#include "ui/spaces/TransToTeamspaceDialogNotify.h"
#include "ui/toolkit/CommonFileDialog.h"
#include "ui/toolkit/CommonLoadingFrame.h"
#include "ui/toolkit/DelayLoadingFrame.h"
#include "ui/toolkit/NoticeFrame.h"
#include "ui/toolkit/NoticeFrameMgr.h"
#include "ui/toolkit/SimpleNoticeFrame.h"

namespace Orvane {
namespace {

ICommonFileDialogNotify* makePickerSource(PickerSource source, UserContext* ctx) {
    const int language = globalLangText().getLanguage();
    if (source == PickerSource::TeamSpacesToSave) return new TransToTeamspaceDialogNotify(ctx, language, 0);  // every team space
    if (source == PickerSource::SaveToMyFiles) return new SaveToMyFileDialogNotify(ctx, language);
    if (source == PickerSource::CurrentTeamSpace) {
        return new TeamspaceCommonFileDialogNotify(ctx, language, TeamspaceCommonFileDialogNotify::kCurrentTeamSpace);
    }
    return new MyFileCommonFileDialogNotify(ctx, language);
}

// The one folder a SharedFolder picker starts from; none for the other sources.
CommonFileDialogItemPtr pickerRoot(const PickerRequest& request, UserContext* ctx) {
    if (request.source != PickerSource::SharedFolder) return nullptr;
    auto data = std::make_shared<MyFileCommonFileDialogData>();
    data->id = request.rootId;
    data->userContext = ctx;
    auto root = std::make_shared<st_CommonFileDialogItem>();
    root->name = request.rootName;
    root->path = request.rootName;
    root->type = 0;
    root->data = data;
    root->autoExpand = true;
    return root;
}

class SpaceDialogsImpl : public SpaceDialogs {
public:
    SpaceDialogsImpl(DuiLib::CPaintManagerUI* pm, UserContext* ctx)
        : m_pm(pm), m_notices(mainWindow(), ctx) {}
    ~SpaceDialogsImpl() override { m_notices.closeAll(); }

    bool ask(int buttons, int iconKind, const std::wstring& titleKey, const std::wstring& textKey) override {
        m_notices.showNotice(buttons, iconKind, NoticeFrame::Modal, false, titleKey, textKey);
        return NoticeFrame::answer();
    }

    void notice(int kind, const std::wstring&, const std::wstring& text) override {
        if (m_pm == nullptr) return;
        SimpleNoticeFrame strip(m_pm);
        strip.showText(text, kind);
    }

    bool chooseLocal(const ShellCommonFileDialogParam& param, std::list<std::wstring>& paths) override {
        ShellCommonFileDialog chooser(param);
        return chooser.show(paths);
    }

    int pickFolder(UserContext* ctx, const PickerRequest& request, int& operation, PickedFolder& target,
                   bool& picked) override {
        picked = false;
        std::unique_ptr<CommonFileDialog> picker;
        CommonFileDialog::create(picker, globalLangText().getSkinFolder(), mainWindow(), request.okText, request.titleText,
                                 request.titleText, request.titleText, request.titleText, pickerRoot(request, ctx));
        picker->setFlags(CommonFileDialog::kFoldersOnly);
        picker->setNotify(makePickerSource(request.source, ctx));
        CommonFileDialogItemPtr chosen;
        // The owner's list starts empty at each showing: only this showing's choice counts.
        const PickedFolderOwner owner = request.source == PickerSource::CurrentTeamSpace
                                            ? PickedFolderOwner::TeamSpaces
                                            : PickedFolderOwner::MyFiles;
        const int result = Orvane::pickFolder(*picker, owner, request.buttonMode, chosen);
        operation = picker->getOperation();
        std::shared_ptr<MyFileCommonFileDialogData> data = MyFileCommonFileDialogNotify::itemData(chosen);
        if (data != nullptr) {
            target = PickedFolder{data->id, data->userContext};
            picked = true;
        }
        return result;
    }

    int openFileDialog(UserContext* ctx, const UIFileNode& node, bool canOpen) override {
        OpenFileDbClickDialog dialog(ctx, node, canOpen);
        return dialog.showModal(mainWindow());
    }
    void showVersions(UserContext* ctx, const UIFileNode& node, int64_t userId) override {
        FileVersionDialog dialog(ctx, node, userId);
        dialog.showModal(mainWindow());
    }
    void showShareFrame(UserContext* ctx, const UIFileNode& node) override {
        ShareFrameV2 frame(ctx, node, m_pm);
        frame.show();
    }
    void showShareLinkDialog(UserContext* ctx, const UIFileNode& node, bool showShareButton) override {
        showShareLinkCountDialog(m_pm, ctx, node, showShareButton);
    }
    int startUpload(const std::list<std::wstring>& paths, const UIFileNode& target) override {
        return startSpaceUpload(paths, target);
    }
    int startDownload(const std::list<UIFileNode>& nodes, const std::wstring& folder, bool toOpen) override {
        return startSpaceDownload(nodes, folder, toOpen);
    }

    void waitBehindFrame(boost::thread* loader, const RECT& rect) override {
        DelayLoadingFrame* frame = nullptr;
        DelayLoadingFrame::create(frame, globalLangText().getSkinFolder(), mainWindow(), loader, rect);
        delete frame;
    }

    bool runBehindFrame(const std::function<void()>& task, const RECT& rect) override {
        std::shared_ptr<CommonLoadingFrame> frame;
        return CommonLoadingFrame::createInRect(frame, globalLangText().getSkinFolder(), mainWindow(), rect, task) ==
               CommonLoadingFrame::kTaskDone;
    }

    void pause(int milliseconds) override {
        boost::this_thread::sleep_for(boost::chrono::milliseconds(milliseconds));
    }

private:
    HWND mainWindow() const { return m_pm != nullptr ? m_pm->GetPaintWindow() : nullptr; }

    DuiLib::CPaintManagerUI* m_pm;
    NoticeFrameMgr m_notices;
};

}  // namespace

std::unique_ptr<SpaceDialogs> SpaceDialogs::create(DuiLib::CPaintManagerUI* paintManager, UserContext* ctx) {
    return std::make_unique<SpaceDialogsImpl>(paintManager, ctx);
}

}  // namespace Orvane
