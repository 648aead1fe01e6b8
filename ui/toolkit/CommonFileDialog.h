#pragma once
// CommonFileDialog: the cloud folder picker that callers hold. Made for one use: create,
// setFlags and setNotify (the picker owns the data source), show or showModal with the
// callback that gets the confirmed rows, getOperation, delete. It has no state of its own:
// everything goes to its window object (CommonFileDialog::Impl).
#include <functional>
#include <memory>
#include <string>

#include "platform/win32/Window.h"
#include "ui/toolkit/CommonFileDialogNotify.h"

namespace Orvane {

class CommonFileDialog {
public:
    // Flag bits (setFlags replaces the word).
    enum : int { kFoldersOnly = 1, kMultipleSelection = 2, kCancelShown = 8, kDefaultFlags = 14 };
    // Button modes of showModal.
    enum : int { kModeCopyMove = 2, kModeOk = 3, kModeNone = 4 };
    // Results.
    enum : int { kResultCancel = -1, kResultConfirmed = 0, kResultNoWindow = -5 };
    // Operations.
    enum : int { kOperationNone = -1, kOperationCopy = 0, kOperationMove = 1 };

    typedef std::function<void(const CommonFileDialogItemList&)> Callback;

    // okText, title and titleTooltip empty keep the skin's own.
    static void create(std::unique_ptr<CommonFileDialog>& out, const std::wstring& skinFolder, HWND parent,
                       const std::wstring& okText, const std::wstring& className, const std::wstring& caption,
                       const std::wstring& title, const std::wstring& titleTooltip,
                       const CommonFileDialogItemPtr& root = CommonFileDialogItemPtr());

    virtual ~CommonFileDialog();
    virtual void setFlags(int flags);
    // Takes ownership; the data source set before is deleted; null only deletes it.
    virtual void setNotify(ICommonFileDialogNotify* notify);
    // Modeless: the window object lives until its window is destroyed.
    virtual void show(const Callback& callback);
    virtual int showModal(const Callback& callback, int buttonMode);
    virtual int getOperation();

    class Impl;
    // For tests: the window object, and its window while it is shown.
    Impl* impl() const { return impl_.get(); }

private:
    explicit CommonFileDialog(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
    std::shared_ptr<Impl> impl_;
};

}  // namespace Orvane
