// The real windows behind SpaceDialogs. The versions, open-file and sharing dialogs, the
// picker's data sources and the transfers are built elsewhere; until they are, the calls
// below answer as their windows would when they cannot open.
#include <boost/thread.hpp>

#include <chrono>

#include "foundation/LangText.h"
#include "platform/duilib/UIManager.h"
#include "ui/spaces/SpaceDialogs.h"
#include "ui/toolkit/CommonFileDialog.h"
#include "ui/toolkit/DelayLoadingFrame.h"
#include "ui/toolkit/NoticeFrame.h"
#include "ui/toolkit/NoticeFrameMgr.h"
#include "ui/toolkit/SimpleNoticeFrame.h"

namespace Orvane {
namespace {

// The picker's data source of a kind; null while that source does not exist.
ICommonFileDialogNotify* makePickerSource(PickerSource, UserContext*) { return nullptr; }

// The folder a confirmed picker row stands for.
bool pickedFolderOf(const CommonFileDialogItemPtr&, PickedFolder&) { return false; }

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
        ICommonFileDialogNotify* source = makePickerSource(request.source, ctx);
        if (source == nullptr) return CommonFileDialog::kResultNoWindow;
        std::unique_ptr<CommonFileDialog> picker;
        CommonFileDialog::create(picker, globalLangText().getSkinFolder(), mainWindow(), request.okText, request.titleText,
                                 request.titleText, request.titleText, request.titleText);
        picker->setFlags(CommonFileDialog::kFoldersOnly);
        picker->setNotify(source);
        // Only what this showing confirmed counts.
        CommonFileDialogItemList chosen;
        const int result = picker->showModal([&chosen](const CommonFileDialogItemList& items) { chosen = items; },
                                             request.buttonMode);
        operation = picker->getOperation();
        if (chosen.size() == 1) picked = pickedFolderOf(chosen.front(), target);
        return result;
    }

    int openFileDialog(UserContext*, const UIFileNode&, bool) override { return 0; }
    void showVersions(UserContext*, const UIFileNode&, int64_t) override {}
    void showShareFrame(UserContext*, const UIFileNode&) override {}
    void showShareLinkDialog(UserContext*, const UIFileNode&) override {}
    // No transfer page yet.
    int startUpload(const std::list<std::wstring>&, const UIFileNode&) override { return -1000; }
    int startDownload(const std::list<UIFileNode>&, const std::wstring&, bool) override { return -1000; }

    void waitBehindFrame(boost::thread* loader, const RECT& rect) override {
        DelayLoadingFrame* frame = nullptr;
        DelayLoadingFrame::create(frame, globalLangText().getSkinFolder(), mainWindow(), loader, rect);
        delete frame;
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
