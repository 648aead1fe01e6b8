#pragma once
// The modal list of the items the whole-machine backup failed on: the first 100 failures
// of the engine, each with icon, name, location and reason. A row opens its folder or is
// dropped (the engine then ignores the failure); retry restarts the backup; export writes
// every failure to a CSV file on a worker thread. The export thread is joined before the
// object goes, and it touches the window only through posted messages. Interface thread,
// but for that export.
#include <map>
#include <memory>
#include <thread>

#include "backup/storage/VaultineNodeRecords.h"
#include "platform/duilib/UIList.h"
#include "ui/transfers/BackupDialogs.h"

class UserContext;
class VaultineMgr;

namespace Orvane {

class NoticeFrameMgr;

class FullBackUpErrorDialog : public BackupDialogWindow {
public:
    static constexpr const wchar_t* kClassName = L"FullBackUpErrorDialog";
    static constexpr int kShownFailures = 100;
    // Posted by the export: wParam 1 enables the export button, 0 disables it.
    static constexpr UINT kExportButtonMessage = WM_USER + 121;

    explicit FullBackUpErrorDialog(UserContext* ctx);
    ~FullBackUpErrorDialog() override;

    void InitWindow() override;
    void OnClick(DuiLib::TNotifyUI& msg) override;

    int failedCount() const { return failedCount_; }
    // Waits until a running export has ended.
    void waitForExport();

protected:
    LPCTSTR GetWindowClassName() const override { return kClassName; }
    DuiLib::CDuiString GetSkinFile() override { return L"FullBackUpErrorDialog.xml"; }
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnSysCommand(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;

private:
    void addErrorItem(const VaultineLocalNode& node);
    void updateCountLabel();
    void openLocation(DuiLib::TNotifyUI& msg);
    void deleteItemClick(DuiLib::TNotifyUI& msg);
    void startExport();
    void closeDialog();
    const VaultineLocalNode* recordOf(DuiLib::CControlUI* row) const;

    UserContext* ctx_;
    std::unique_ptr<NoticeFrameMgr> notices_;
    DuiLib::CListUI* list_ = nullptr;
    DuiLib::CControlUI* count_ = nullptr;
    DuiLib::CControlUI* export_ = nullptr;
    int failedCount_ = 0;
    // The failure record of each row (the row's element is the key).
    std::map<DuiLib::CControlUI*, VaultineLocalNode> records_;
    std::thread exportThread_;
};

// The export's work: asks for the file (a name without ".csv" gets it), then writes every
// failure of the engine. Posts the button switches to window. Runs on any thread; the
// engine outlives it.
void exportBackupFailures(HWND window, VaultineMgr* backup);

}  // namespace Orvane
