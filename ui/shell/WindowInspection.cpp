#include "ui/shell/WindowInspection.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/LogAssist.h"
#include "foundation/RegistryValues.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/tomrel/CommandBlock.h"
#include "platform/win32/LastError.h"
#include "platform/win32/RemoteWindows.h"
#include "platform/win32/RuntimeFolder.h"
#include "platform/win32/Threads.h"
#include "platform/win32/Unicode.h"
#include "platform/win32/Window.h"

namespace Orvane {
namespace {

enum InspectionResult : LRESULT { kAnswered = 0, kNoSuchWindow = 1, kCannotWrite = 2, kNoSuchControl = 3 };
constexpr DWORD kWriteFault = 29;  // ERROR_WRITE_FAULT

bool isPlainNumber(const std::wstring& text) {
    if (text.empty() || text.size() > 20) return false;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return false;
    }
    return true;
}

// A token names the answer file, so it is digits only: the peer never names a path.
std::string answerFileOf(int code, const std::wstring& token) {
    std::string folder = win32::runtimeFolder();
    if (folder.empty() || !isPlainNumber(token)) return std::string();
    return folder + "/inspect-" + win32::toUtf8(token) + (code == kInspectPictureCode ? ".png" : ".txt");
}

HWND windowOf(const std::wstring& classOrTitle) {
    HWND hwnd = FindWindowW(classOrTitle.c_str(), nullptr);
    return hwnd != nullptr ? hwnd : FindWindowW(nullptr, classOrTitle.c_str());
}

std::wstring newToken() {
    static std::atomic<unsigned> counter{0};
    return std::to_wstring(GetCurrentProcessId()) + std::to_wstring(++counter);
}

struct PendingClick {
    HWND window;
    std::wstring control;
};

// Clicks wait here for their turn on the interface thread, the only one that answers.
std::deque<PendingClick>& pendingClicks() {
    static std::deque<PendingClick> clicks;
    return clicks;
}

void clickInTurn(HWND, UINT, UINT_PTR, DWORD) {
    if (pendingClicks().empty()) return;
    PendingClick click = std::move(pendingClicks().front());
    pendingClicks().pop_front();
    if (!IsWindow(click.window)) return;
    DuiLib::CControlUI* control = DuiLib::CUITestDriver::Find(click.window, click.control.c_str());
    if (control == nullptr || control->GetManager() == nullptr) return;
    // Where the control shows, as a user clicks: a menu item's text is the item's own.
    control->GetManager()->UpdateLayout();
    const RECT pos = control->GetPos();
    DuiLib::CUITestDriver::ClickAt(control->GetManager()->GetPaintWindow(),
                                   POINT{(pos.left + pos.right) / 2, (pos.top + pos.bottom) / 2});
}

LRESULT queueClick(HWND hwnd, const std::wstring& name) {
    DuiLib::CControlUI* control = DuiLib::CUITestDriver::Find(hwnd, name.c_str());
    if (name.empty() || control == nullptr || !control->IsVisible()) return kNoSuchControl;
    pendingClicks().push_back(PendingClick{hwnd, name});
    // Posted as a timer message so it comes after what is queued already, in any loop.
    PostMessageW(hwnd, WM_TIMER, kInspectClickCode, reinterpret_cast<LPARAM>(&clickInTurn));
    return kAnswered;
}

}  // namespace

LRESULT answerInspection(const NotifyCommand& request) {
    if (request.code == kInspectClickCode) {
        HWND hwnd = windowOf(request.p0);
        return hwnd == nullptr ? kNoSuchWindow : queueClick(hwnd, request.p2);
    }
    std::string path = answerFileOf(request.code, request.p1);
    if (path.empty()) return kCannotWrite;
    HWND hwnd = windowOf(request.p0);
    if (hwnd == nullptr) return kNoSuchWindow;
    if (request.code == kInspectPictureCode) {
        return DuiLib::CUITestDriver::WritePicture(hwnd, path) ? kAnswered : kCannotWrite;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << win32::toUtf8(DuiLib::CUITestDriver::DumpWindow(hwnd).GetData());
    return out.good() ? kAnswered : kCannotWrite;
}

LRESULT answerInspectionCopyData(const COPYDATASTRUCT* data) {
    NotifyCommand request;
    if (data == nullptr || !decodeCommandBlock(static_cast<int>(data->dwData), data->lpData, data->cbData, request)) {
        return 0;
    }
    return isInspectionCode(request.code) ? answerInspection(request) : 0;
}

void publishToOtherProcesses(HWND hwnd, const char* module) {
    const DWORD published = win32::publishWindow(hwnd);
    if (published == 0) {
        CLogAssist::WriteLog(__FUNCTION__, __LINE__, module, LOG_ERROR, static_cast<int>(GetLastError()),
                             "the window could not be published");
        return;
    }
    writeRegNumber(SettingKey, L"hWnd", published);
}

namespace {

// The running program's published window, 0 when none is registered.
DWORD publishedHandle() {
    DWORD handle = 0;
    return readRegNumber(SettingKey, L"hWnd", handle) == 0 ? handle : 0;
}

// Asks the running program for one inspection; 0 and the answer file's path.
DWORD requestInspection(int code, const std::wstring& window, std::string& answerFile,
                        const std::wstring& control = L"") {
    const DWORD handle = publishedHandle();
    if (handle == 0) return ERROR_FILE_NOT_FOUND;
    const std::wstring token = newToken();
    NotifyCommand request(code, window, token, control, L"", L"", L"", L"");
    std::vector<char16_t> block = encodeCommandBlock(request);
    COPYDATASTRUCT data;
    data.dwData = static_cast<ULONG_PTR>(code);
    data.cbData = static_cast<DWORD>(block.size() * sizeof(char16_t));
    data.lpData = block.data();
    LRESULT answer = -1;
    // A handle nobody serves is a program that has ended, not a window it lacks.
    if (!win32::copyDataToPublishedWindow(handle, data, &answer)) {
        DWORD error = GetLastError();
        return error == ERROR_INVALID_WINDOW_HANDLE ? ERROR_FILE_NOT_FOUND : error;
    }
    if (answer == kNoSuchWindow) return ERROR_INVALID_WINDOW_HANDLE;
    if (answer == kNoSuchControl) return ERROR_NOT_FOUND;
    if (answer != kAnswered) return kWriteFault;
    answerFile = answerFileOf(code, token);
    return 0;
}

}  // namespace

DWORD requestPicture(const std::wstring& window, const std::string& pngPath) {
    std::string path;
    if (DWORD result = requestInspection(kInspectPictureCode, window, path)) return result;
    std::error_code error;
    std::filesystem::copy_file(path, pngPath, std::filesystem::copy_options::overwrite_existing, error);
    std::filesystem::remove(path);
    return error ? kWriteFault : 0;
}

DWORD requestControlTree(const std::wstring& window, std::wstring& tree) {
    std::string path;
    if (DWORD result = requestInspection(kInspectTreeCode, window, path)) return result;
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::remove(path.c_str());
    tree = win32::fromUtf8(text);
    return 0;
}

DWORD requestClick(const std::wstring& window, const std::wstring& control) {
    const DWORD handle = publishedHandle();
    const bool answered = handle != 0 && win32::isPublishedWindowAlive(handle);
    std::string unused;
    DWORD result = requestInspection(kInspectClickCode, window, unused, control);
    // A click that closes the published window (accepting the declaration) can end it
    // before its answer goes out; a control it lacks would have been answered.
    return result == ERROR_FILE_NOT_FOUND && answered ? 0 : result;
}

}  // namespace Orvane
