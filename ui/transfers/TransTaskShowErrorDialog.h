#pragma once
// TransTaskShowErrorDialog: the modal list of the failed items of one transfer task (the
// first 100), with where each item is, why it failed, a link to its location, removal of an
// item from the task's error list, a retry of the task and the export of every error to a
// CSV file. Created by the transfer page over the main window, run modally and deleted by
// it. Interface thread only.
#include <memory>
#include <string>

#include "platform/duilib/UILabel.h"
#include "platform/duilib/UIList.h"
#include "platform/tomrel/AsyncTaskMgr.h"
#include "ui/toolkit/CaptionDialog.h"

class UserContext;

namespace Orvane {

class NoticeFrameMgr;
class TransErrorListContainerElement;

class TransTaskShowErrorDialog : public CaptionDialog {
public:
    static constexpr int kMaxRows = 100;

    TransTaskShowErrorDialog(UserContext* ctx, const std::wstring& taskId, int fileType);
    ~TransTaskShowErrorDialog() override;

    void InitWindow() override;
    void Notify(DuiLib::TNotifyUI& msg) override;
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void ExportErrorList();

    // The description of a failed item: direction, code, cause and advice, separated as
    // given (the rows use two spaces, the export one).
    static std::wstring describe(const st_AsyncTransErrorNode& error, const std::wstring& separator,
                                 const std::wstring& afterValue);

protected:
    LPCTSTR GetWindowClassName() const override { return L"TransTaskShowErrorDialog"; }
    DuiLib::CDuiString GetSkinFile() override { return L"TransTaskShowErrorDialog.xml"; }

private:
    AsyncTaskMgr* tasks() const;
    void addRow(const std::shared_ptr<st_AsyncTransErrorNode>& error, const std::wstring& sourcePrefix);
    std::wstring sourcePrefix(const st_AsyncTransErrorNode& first);
    void showCount();
    void closeAndClear();
    static std::shared_ptr<st_AsyncTransErrorNode> errorOf(TransErrorListContainerElement* row);
    void goToLocation(TransErrorListContainerElement* row);
    void deleteRow(TransErrorListContainerElement* row);

    UserContext* m_ctx;
    std::wstring m_taskId;
    int m_fileType;
    int m_errorCount = 0;
    std::unique_ptr<NoticeFrameMgr> m_notices;
    DuiLib::CListUI* m_list = nullptr;
    DuiLib::CControlUI* m_close = nullptr;
    DuiLib::CControlUI* m_ok = nullptr;
    DuiLib::CControlUI* m_cancel = nullptr;
    DuiLib::CControlUI* m_retry = nullptr;
    DuiLib::CLabelUI* m_count = nullptr;
    DuiLib::CControlUI* m_export = nullptr;
};

}  // namespace Orvane
