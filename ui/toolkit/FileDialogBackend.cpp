#include "ui/toolkit/FileDialogBackend.h"

namespace Orvane {

namespace {

// No desktop: no chooser can be shown, so nothing is ever confirmed.
class HeadlessFileDialogBackend : public FileDialogBackend {
public:
    std::unique_ptr<FileOpenDialog> createFileOpenDialog() override { return nullptr; }
    void runExplorerDialog(CMultiFileDialogEx&, const OpenFileRequest&) override {}
};

FileDialogBackend* g_backend = nullptr;

}  // namespace

FileDialogBackend& currentFileDialogBackend() {
    static HeadlessFileDialogBackend headless;
    return g_backend ? *g_backend : headless;
}

void setFileDialogBackend(FileDialogBackend* backend) { g_backend = backend; }
void resetFileDialogBackend() { g_backend = nullptr; }

}  // namespace Orvane
