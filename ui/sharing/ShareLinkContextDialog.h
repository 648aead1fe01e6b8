#pragma once
// ShareLinkContextDialog: creates a share link of one cloud item, or edits one, with its
// rights, access code (typed, generated, or dynamic and mailed to one address) and
// validity; copies it or saves it and goes on to mail it. A new link is made on the
// server when the dialog opens and deleted again unless it was saved or copied.
// Interface thread only; the opener deletes the object after openShareLinkSettings.
#include <cstdint>
#include <string>

#include "foundation/FileRecords.h"
#include "foundation/ShareRecords.h"
#include "ui/sharing/ShareDialog.h"

class UserContext;
namespace DuiLib {
class CCheckBoxUI;
class CComboUI;
class CDateTimeUI;
class CControlUI;
}  // namespace DuiLib

namespace Orvane {

class CSearchTxtUI;

class ShareLinkContextDialog : public ShareDialog {
public:
    static constexpr const wchar_t* kClassName = L"ShareLinkDialog";
    enum Result { kClosed = 0, kCancelled = 1, kSaved = 10 };
    // Validity items of "ShareLinkDialog_ComboTime".
    enum Validity { kNoLimit = 0, kOneDay = 1, kThreeDays = 2, kSevenDays = 3, kOneMonth = 4, kCustom = 5 };

    ShareLinkContextDialog(UserContext* context, const UIFileNode& node, HWND parent);

    void setLinkCode(const std::wstring& code) { m_linkCode = code; }
    // Runs the dialog over its parent; kClosed also when the window could not be made.
    int run();
    int result() const { return m_result; }
    const ShareLinkNode& link() const { return m_link; }

protected:
    LPCTSTR GetWindowClassName() const override { return kClassName; }
    DuiLib::CDuiString GetSkinFile() override { return L"ShareLinkContextDialog.xml"; }
    void InitWindow() override;
    void OnClick(DuiLib::TNotifyUI& msg) override;
    void Notify(DuiLib::TNotifyUI& msg) override;
    LRESULT OnSysCommand(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;

private:
    void closeWith(int result);
    bool findControls();
    void loadLink();
    void showValidity(const ShareLinkNode& link);
    int saveLink(bool finish);
    bool rightsRole(std::string& role);
    bool codeOf(std::wstring& code);
    bool emailOf(std::wstring& email);
    bool validityOf(int64_t& start, int64_t& end);
    void mailDynamicCode(const ShareLinkNodeEx& settings);
    void discardLink();
    void copyLink();
    void sendLink();
    void refreshAccessCode();
    void checkValidity();
    void onSelectChanged(DuiLib::CControlUI* sender);
    // The zone-rule conversions; a failure shows "msg_share_get_timezone_failed".
    int64_t toTicks(const SYSTEMTIME& local);
    SYSTEMTIME toLocal(int64_t ticks);
    int64_t periodStart();
    int64_t monthEnd();
    bool isFile() const { return m_node.fileData.type != 0; }

    UserContext* m_context;
    UIFileNode m_node;
    HWND m_parent;
    std::wstring m_linkCode;
    ServerSysConfig m_config;
    ShareLinkNode m_link;
    bool m_keepLink = false;
    int m_result = kClosed;

    DuiLib::CControlUI* m_url = nullptr;
    CSearchTxtUI* m_code = nullptr;
    CSearchTxtUI* m_email = nullptr;
    DuiLib::CCheckBoxUI* m_preview = nullptr;
    DuiLib::CCheckBoxUI* m_download = nullptr;
    DuiLib::CCheckBoxUI* m_upload = nullptr;
    DuiLib::CCheckBoxUI* m_useCode = nullptr;
    DuiLib::CCheckBoxUI* m_dynamicCode = nullptr;
    DuiLib::CComboUI* m_time = nullptr;
    DuiLib::CDateTimeUI* m_start = nullptr;
    DuiLib::CDateTimeUI* m_stop = nullptr;
};

}  // namespace Orvane
