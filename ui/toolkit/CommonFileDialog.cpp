/*
 * Forwards the calls on a folder picker to a shared window object, which can outlive this front
 * while a modeless window is open.
 */
#include "ui/toolkit/CommonFileDialog.h"

#include "ui/toolkit/CommonFileDialogImpl.h"

namespace Orvane {

void CommonFileDialog::create(std::unique_ptr<CommonFileDialog>& out, const std::wstring& skinFolder, HWND parent,
                              const std::wstring& okText, const std::wstring& className, const std::wstring& caption,
                              const std::wstring& title, const std::wstring& titleTooltip,
                              const CommonFileDialogItemPtr& root) {
    // A picker already held by out is destroyed, but only after the new one has been built.
    out.reset(new CommonFileDialog(
        std::make_shared<Impl>(skinFolder, parent, okText, className, caption, title, titleTooltip, root)));
}

CommonFileDialog::~CommonFileDialog() = default;
void CommonFileDialog::setFlags(int flags) { impl_->setFlags(flags); }
void CommonFileDialog::setNotify(ICommonFileDialogNotify* notify) { impl_->setNotify(notify); }
// The window object gets a shared pointer to itself to hold while shown, so deleting the front
// does not free it under an open window.
void CommonFileDialog::show(const Callback& callback) { impl_->show(callback, impl_); }
int CommonFileDialog::showModal(const Callback& callback, int buttonMode) { return impl_->showModal(callback, buttonMode); }
int CommonFileDialog::getOperation() { return impl_->operation(); }

}  // namespace Orvane
