#include "ui/shell/SettingFrame.h"

#include <cwctype>

#include "foundation/LangText.h"
#include "foundation/LogAssist.h"
#include "foundation/PathUtil.h"
#include "foundation/RegistryValues.h"
#include "foundation/ServerAddress.h"
#include "foundation/UserConfig.h"
#include "platform/duilib/UICombo.h"
#include "platform/duilib/UIEdit.h"
#include "platform/duilib/UIOption.h"
#include "platform/duilib/UITabLayout.h"
#include "platform/stashwell/ProxyMgr.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/win32/Launcher.h"
#include "platform/win32/Unicode.h"
#include "ui/toolkit/EditTip.h"
#include "ui/toolkit/NoticeFrame.h"
#include "ui/toolkit/NoticeFrameMgr.h"
#include "ui/toolkit/SearchTxt.h"
#include "ui/toolkit/ShellCommonFileDialog.h"

namespace Orvane {
namespace {

constexpr const char* kModule = "SettingFrame";
constexpr int kFirstComboNumber = 2;
constexpr int kLastComboNumber = 5;
constexpr int64_t kBytesPerKb = 1024;
const wchar_t* const kUploadKey = L"MaxUploadSpeed";
const wchar_t* const kDownloadKey = L"MaxDownloadSpeed";

#define SETTING_LOG(function, level, code, ...) \
    CLogAssist::WriteLog("Orvane::CSettingFrame::" function, __LINE__, kModule, level, code, __VA_ARGS__)

template <class Control>
Control* find(DuiLib::CPaintManagerUI& pm, const wchar_t* name) {
    return dynamic_cast<Control*>(pm.FindControl(name));
}

bool checked(const DuiLib::COptionUI* box) { return box != nullptr && box->IsSelected(); }

void check(DuiLib::COptionUI* box, bool on) {
    if (box != nullptr) box->Selected(on, false);
}

void enable(DuiLib::CControlUI* control, bool on) {
    if (control != nullptr) control->SetEnabled(on);
}

int64_t numberOf(const DuiLib::CControlUI* edit) {
    if (edit == nullptr) return 0;
    const std::wstring text = edit->GetText().GetData();
    int64_t value = 0;
    for (wchar_t ch : text) {
        if (ch < L'0' || ch > L'9') break;
        if (value > (INT64_MAX - 9) / 10 / kBytesPerKb) break;  // a KB/s figure that fits once in bytes
        value = value * 10 + (ch - L'0');
    }
    return value;
}

bool equalsNoCase(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
    }
    return true;
}

// The stored thread count as the combo can show it.
int storedThreads() {
    const int threads = getUserConfigInt(L"TRANSTASK", L"MaxAsyncTransThread", CSettingFrame::kDefaultThreads);
    return threads < kFirstComboNumber || threads > kLastComboNumber ? CSettingFrame::kDefaultThreads : threads;
}

bool storedOne(const wchar_t* key) { return getUserConfigInt64(L"USERINFO", key, 0) == 1; }

}  // namespace

SpeedLimit SpeedLimit::of(int64_t storedBytes) {
    SpeedLimit limit;
    const int64_t kb = storedBytes / kBytesPerKb;
    limit.on = kb >= kMinSpeedKb;
    if (limit.on) limit.kb = kb;
    return limit;
}

CSettingFrame::CSettingFrame(UserContext* context, int startPage) : context_(context), startPage_(startPage) {}

CSettingFrame::~CSettingFrame() {
    if (notices_) notices_->closeAll();
    if (SkinPopupWindow::isAlive(tipWindow_)) ::DestroyWindow(tipWindow_);
}

UINT CSettingFrame::showModal(UserContext* context, HWND owner, int startPage) {
    CSettingFrame frame(context, startPage);
    return frame.runModal(owner, L"DUI_SETTING");
}

void CSettingFrame::InitWindow() {
    notices_ = std::make_unique<NoticeFrameMgr>(m_PaintManager.GetPaintWindow(), nullptr);
    findControls();
    if (auto* tab = dynamic_cast<DuiLib::CTabLayoutUI*>(tab_)) tab->SelectItem(0);
    std::unique_ptr<ConfigureMgr> configure(ConfigureMgr::create(nullptr, L""));
    std::wstring web;
    if (configure != nullptr && webAddressOf(configure->getConfigure().serverAddress, web)) {
        accountPage_ = web + L"user/settings";
    }
    showUser();
    loadTransfer();
    loadAdvanced();
    if (startPage_ == kAdvancedPage) {
        if (auto* advanced = find<DuiLib::COptionUI>(m_PaintManager, L"leftRegion_advanced_Setting")) {
            advanced->Selected(true);
        }
    }
}

void CSettingFrame::findControls() {
    tab_ = m_PaintManager.FindControl(L"Setting_tab");
    threads_ = find<DuiLib::CComboUI>(m_PaintManager, L"settingFrame_transfer_combo");
    autoDir_ = find<DuiLib::COptionUI>(m_PaintManager, L"settingFrame_transfer_Option_Autodir");
    dirEdit_ = find<CSearchTxtUI>(m_PaintManager, L"settingFrame_transfer_edtAutodir");
    // The box holds a folder, not a search: its search-box placeholder would read "search".
    if (dirEdit_ != nullptr) dirEdit_->setPlaceholder(L"");
    dirButton_ = m_PaintManager.FindControl(L"settingFrame_transfer_btnSelDir");
    downBox_ = find<DuiLib::COptionUI>(m_PaintManager, L"settingFrame_transfer_DownPlace");
    downEdit_ = find<DuiLib::CEditUI>(m_PaintManager, L"settingFrame_transfer_edtDownSpeed");
    upBox_ = find<DuiLib::COptionUI>(m_PaintManager, L"settingFrame_transfer_UploadPlace");
    upEdit_ = find<DuiLib::CEditUI>(m_PaintManager, L"settingFrame_transfer_edtUploadSpeed");
    autoRun_ = find<DuiLib::COptionUI>(m_PaintManager, L"settingFrame_advanced_AutoRun");
    systemBubbles_ = find<DuiLib::COptionUI>(m_PaintManager, L"settingFrame_advanced_SystemNotification");
    resourceBubbles_ = find<DuiLib::COptionUI>(m_PaintManager, L"settingFrame_advanced_ResourceNotification");
    remember_ = find<DuiLib::COptionUI>(m_PaintManager, L"settingFrame_advanced_rempsw");
    autoLogin_ = find<DuiLib::COptionUI>(m_PaintManager, L"settingFrame_advanced_autologin");
}

void CSettingFrame::showUser() {
    LoginUserInfo info;
    ProxyMgr::getInstance(context_)->getCurrentUserInfo(info);
    if (auto* title = m_PaintManager.FindControl(L"settingFrame_userInfo_title")) {
        title->SetText(win32::fromUtf8(info.displayName).c_str());
    }
    if (auto* context = m_PaintManager.FindControl(L"settingFrame_userInfo_context")) {
        const std::wstring text = win32::fromUtf8(info.department);
        context->SetText(text.c_str());
        context->SetToolTip(text.c_str());
    }
    if (auto* head = m_PaintManager.FindControl(L"settingFrame_UserHead")) head->SetBkImage(L"..\\Image\\userPhoto.png");
}

void CSettingFrame::loadTransfer() {
    if (threads_ != nullptr) threads_->SelectItem(storedThreads() - kFirstComboNumber, false, false);
    loadSpeed(upBox_, upEdit_, kUploadKey);
    loadSpeed(downBox_, downEdit_, kDownloadKey);
    const std::wstring folder = getUserConfigString(L"SETTINGS", L"DownloadPath", L"");
    check(autoDir_, !folder.empty());
    if (dirEdit_ != nullptr) dirEdit_->setSearchText(folder.c_str());
    enableFolder(!folder.empty());
}

void CSettingFrame::loadSpeed(DuiLib::COptionUI* box, DuiLib::CEditUI* edit, const wchar_t* key) {
    const SpeedLimit limit = SpeedLimit::of(getUserConfigInt64(L"NETWORK", key, 0));
    check(box, limit.on);
    if (edit == nullptr) return;
    edit->SetNumberOnly(true);
    edit->SetEnabled(limit.on);
    edit->SetText(std::to_wstring(limit.kb).c_str());
}

void CSettingFrame::loadAdvanced() {
    check(autoRun_, getUserConfigBool(L"SETTINGS", L"AutoRun", false));
    check(systemBubbles_, getUserConfigBool(L"SETTINGS", L"SystemBubbleRemind", true));
    check(resourceBubbles_, getUserConfigBool(L"SETTINGS", L"ResourceBubbleRemind", true));
    check(remember_, storedOne(L"RemPassWord"));
    check(autoLogin_, storedOne(L"AutoLogin"));
}

void CSettingFrame::enableFolder(bool on) {
    enable(dirEdit_, on);
    enable(dirButton_, on);
}

void CSettingFrame::Notify(DuiLib::TNotifyUI& msg) {
    const std::wstring name = msg.pSender != nullptr ? msg.pSender->GetName().GetData() : L"";
    if (msg.sType == L"killfocus" && (msg.pSender == upEdit_ || msg.pSender == downEdit_) && msg.pSender != nullptr) {
        if (numberOf(msg.pSender) < SpeedLimit::kMinSpeedKb) {
            msg.pSender->SetText(std::to_wstring(SpeedLimit::kMinSpeedKb).c_str());
        }
    } else if (msg.sType == L"editinvalidcharacter") {
        showCharacterTip(msg.pSender);
    } else if (msg.sType == L"editrestornormal") {
        hideCharacterTip();
    } else if (msg.sType == DUI_MSGTYPE_CLICK) {
        OnClick(msg);
        return;
    } else if (msg.sType == L"selectchanged") {
        OnSelectChanged(msg);
        return;
    }
    WindowImplBase::Notify(msg);
}

void CSettingFrame::showCharacterTip(DuiLib::CControlUI* edit) {
    auto* limited = dynamic_cast<CSearchTxtUI*>(edit);
    if (limited == nullptr) return;
    if (!SkinPopupWindow::isAlive(tipWindow_)) {
        tip_ = EditTip::create(GetHWND());
        tipWindow_ = tip_ != nullptr ? tip_->GetHWND() : nullptr;
    }
    if (tip_ == nullptr) return;
    tip_->showUnder(edit->GetPos(), globalLangText().getCommonText(L"common_tooltip_character") + L"(" +
                                        limited->charLimit() + L")");
}

void CSettingFrame::hideCharacterTip() {
    if (SkinPopupWindow::isAlive(tipWindow_)) tip_->hide();
}

void CSettingFrame::OnSelectChanged(DuiLib::TNotifyUI& msg) {
    auto* tab = dynamic_cast<DuiLib::CTabLayoutUI*>(tab_);
    if (tab == nullptr || msg.pSender == nullptr) return;
    const std::wstring name = msg.pSender->GetName().GetData();
    const bool on = checked(dynamic_cast<DuiLib::COptionUI*>(msg.pSender));
    if (name == L"leftRegion_userInfo") {
        tab->SelectItem(0);
    } else if (name == L"leftRegion_transfer_Setting") {
        tab->SelectItem(1);
    } else if (name == L"leftRegion_advanced_Setting") {
        tab->SelectItem(2);
    } else if (name == L"settingFrame_transfer_usedownload" || name == L"settingFrame_transfer_Option_Autodir") {
        enableFolder(on);
        if (name == L"settingFrame_transfer_Option_Autodir" && dirEdit_ != nullptr) {
            if (on) {
                dirEdit_->SetFocus();
            } else {
                dirEdit_->setSearchText(L"");
            }
        }
    } else if (name == L"settingFrame_transfer_UploadPlace") {
        enable(upEdit_, on);
    } else if (name == L"settingFrame_transfer_DownPlace") {
        enable(downEdit_, on);
    } else if (name == L"settingFrame_advanced_autologin" && on) {
        check(remember_, true);
    } else if (name == L"settingFrame_advanced_rempsw" && !on) {
        check(autoLogin_, false);
    }
}

void CSettingFrame::OnClick(DuiLib::TNotifyUI& msg) {
    if (msg.pSender == nullptr) return;
    const std::wstring name = msg.pSender->GetName().GetData();
    if (name == L"settingFrame_btnCancel" || name == L"settingFrame_btnClose") {
        confirmClose();
    } else if (name == L"settingFrame_btnOk") {
        saveSettings();
    } else if (name == L"settingFrame_userInfo_btnAccountType" || name == L"settingFrame_userInfo_btnDataCentre") {
        openAccountPage();
    } else if (name == L"settingFrame_transfer_btnSelDir") {
        const std::wstring folder = chooseDownloadFolder();
        if (dirEdit_ != nullptr && !folder.empty()) dirEdit_->setSearchText(folder.c_str());
    }
}

void CSettingFrame::openAccountPage() {
    if (accountPage_.empty()) return;
    ShellExecuteW(nullptr, L"open", L"explorer.exe", accountPage_.c_str(), nullptr, SW_SHOWNORMAL);
}

std::wstring CSettingFrame::chooseDownloadFolder() {
    if (choosing_) return L"";
    ShellCommonFileDialogParam param;
    param.type = ShellCommonFileDialogParam::OneFolder;
    param.owner = GetHWND();
    std::list<std::wstring> paths;
    choosing_ = true;
    ShellCommonFileDialog(param).show(paths);
    choosing_ = false;
    return paths.size() == 1 ? paths.front() : L"";
}

int CSettingFrame::comboNumber() const {
    return threads_ != nullptr ? static_cast<int>(numberOf(threads_)) : 0;
}

bool CSettingFrame::speedDiffers(DuiLib::COptionUI* box, DuiLib::CEditUI* edit, const wchar_t* key) const {
    const SpeedLimit stored = SpeedLimit::of(getUserConfigInt64(L"NETWORK", key, 0));
    if (checked(box) != stored.on) return true;
    return stored.on && numberOf(edit) != stored.kb;
}

bool CSettingFrame::folderDiffers() const {
    const std::wstring stored = getUserConfigString(L"SETTINGS", L"DownloadPath", L"");
    if (stored.empty() != !checked(autoDir_)) return true;
    const std::wstring typed = dirEdit_ != nullptr ? std::wstring(dirEdit_->GetText().GetData()) : L"";
    return !stored.empty() && !equalsNoCase(typed, stored);
}

bool CSettingFrame::advancedDiffers() const {
    return checked(autoRun_) != getUserConfigBool(L"SETTINGS", L"AutoRun", false) ||
           checked(systemBubbles_) != getUserConfigBool(L"SETTINGS", L"SystemBubbleRemind", true) ||
           checked(resourceBubbles_) != getUserConfigBool(L"SETTINGS", L"ResourceBubbleRemind", true) ||
           checked(remember_) != storedOne(L"RemPassWord") || checked(autoLogin_) != storedOne(L"AutoLogin");
}

bool CSettingFrame::hasChanges(bool transferOnly) {
    if (threads_ != nullptr && comboNumber() != storedThreads()) return true;
    // Each limit on its own: with both on, a change to either one counts.
    if (speedDiffers(upBox_, upEdit_, kUploadKey) || speedDiffers(downBox_, downEdit_, kDownloadKey)) return true;
    if (transferOnly) return false;
    return folderDiffers() || advancedDiffers();
}

bool CSettingFrame::refuseFolder(const wchar_t* textKey) {
    notices_->showNotice(NoticeFrame::OkOnly, NoticeParam::Warning, NoticeFrame::Modal, false, L"msg_setting_savetile",
                         textKey);
    if (dirEdit_ != nullptr) dirEdit_->SetFocus();
    return false;
}

// False when the window must stay open with nothing of this save written.
bool CSettingFrame::saveDownloadFolder() {
    if (!checked(autoDir_)) {
        clearUserConfigValue(L"SETTINGS", L"DownloadPath");
        return true;
    }
    std::wstring path = dirEdit_ != nullptr ? std::wstring(dirEdit_->GetText().GetData()) : L"";
    while (!path.empty() && (path.back() == L' ' || path.back() == L'\\')) path.pop_back();
    if (isNotOnFixedDrive(path)) return refuseFolder(L"msg_setsyncdir_invalidpath");
    if (path.size() > 2 && hasAnyChar(path.substr(2), L":*|<>?\"/")) return refuseFolder(L"msg_setsyncdir_invalidchar");
    if (!pathExists(path)) {
        notices_->showNotice(NoticeFrame::OkCancel, NoticeParam::Confirmation, NoticeFrame::Modal, false,
                             L"msg_setting_savetile", L"msg_notcdir_is_create");
        if (!NoticeFrame::answer()) {
            if (dirEdit_ != nullptr) dirEdit_->SetFocus();
            return false;
        }
        if (createDirectories(path) != 0) return refuseFolder(L"msg_dowloadecdir_create_failed");
    }
    setUserConfigString(L"SETTINGS", L"DownloadPath", path);
    return true;
}

void CSettingFrame::saveSpeed(DuiLib::COptionUI* box, DuiLib::CEditUI* edit, const wchar_t* key) {
    setUserConfigInt64(L"NETWORK", key, checked(box) ? numberOf(edit) * kBytesPerKb : 0);
}

void CSettingFrame::runAutoStartHelper(bool on) {
    const std::wstring appPath = getAppPath();
    if (appPath.empty()) {
        SETTING_LOG("saveSettings", LOG_ERROR, -1, "no install folder for the auto-start helper");
        return;
    }
    const DWORD result = win32::runProgram(appPath + kAutoStartHelper, {on ? L"/createTask" : L"/cancelTask"});
    if (result != 0) {
        SETTING_LOG("saveSettings", LOG_ERROR, static_cast<int>(result), "the auto-start helper did not start");
    }
}

void CSettingFrame::saveSettings() {
    if (!hasChanges(false)) {
        Close(IDOK);
        return;
    }
    const bool transferChanged = hasChanges(true);
    if (!saveDownloadFolder()) return;
    if (threads_ != nullptr) {
        setUserConfigInt(L"TRANSTASK", L"MaxAsyncTransTask", comboNumber());
        setUserConfigInt(L"TRANSTASK", L"MaxAsyncTransThread", comboNumber());
    }
    setUserConfigInt(L"NETWORK", L"UseSpeedLimit", checked(upBox_) || checked(downBox_) ? 1 : 0);
    saveSpeed(upBox_, upEdit_, kUploadKey);
    saveSpeed(downBox_, downEdit_, kDownloadKey);
    setUserConfigInt(L"SETTINGS", L"AutoRun", checked(autoRun_) ? 1 : 0);
    runAutoStartHelper(checked(autoRun_));
    setUserConfigInt(L"SETTINGS", L"SystemBubbleRemind", checked(systemBubbles_) ? 1 : 0);
    setUserConfigInt(L"SETTINGS", L"ResourceBubbleRemind", checked(resourceBubbles_) ? 1 : 0);
    setUserConfigInt64(L"USERINFO", L"RemPassWord", checked(remember_) ? 1 : 0);
    setUserConfigInt64(L"USERINFO", L"AutoLogin", checked(autoLogin_) ? 1 : 0);
    if (context_ != nullptr && context_->getConfigureMgr() != nullptr) context_->getConfigureMgr()->save();
    if (transferChanged) {
        notices_->showNotice(NoticeFrame::OkOnly, NoticeParam::Success, NoticeFrame::Modal, false,
                             L"msg_setting_savetile", L"msg_setting_save");
    }
    Close(IDOK);
}

void CSettingFrame::confirmClose() {
    if (hasChanges(false)) {
        notices_->showNotice(NoticeFrame::OkCancel, NoticeParam::Warning, NoticeFrame::Modal, false,
                             L"msg_warning_title", L"msg_setting_exit");
        if (!NoticeFrame::answer()) return;
    }
    Close(IDCANCEL);
}

}  // namespace Orvane
