#include "ui/shell/WindowInspection.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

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

enum InspectionResult : LRESULT { kAnswered = 0, kNoSuchWindow = 1, kCannotWrite = 2 };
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

}  // namespace

LRESULT answerInspection(const NotifyCommand& request) {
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

namespace {

// Asks the running program for one inspection; 0 and the answer file's path.
DWORD requestInspection(int code, const std::wstring& window, std::string& answerFile) {
    DWORD handle = 0;
    if (readRegNumber(SettingKey, L"hWnd", handle) != 0 || handle == 0) return ERROR_FILE_NOT_FOUND;
    const std::wstring token = newToken();
    NotifyCommand request(code, window, token, L"", L"", L"", L"", L"");
    std::vector<char16_t> block = encodeCommandBlock(request);
    COPYDATASTRUCT data;
    data.dwData = static_cast<ULONG_PTR>(code);
    data.cbData = static_cast<DWORD>(block.size() * sizeof(char16_t));
    data.lpData = block.data();
    LRESULT answer = -1;
    if (!win32::copyDataToPublishedWindow(handle, data, &answer)) return GetLastError();
    if (answer == kNoSuchWindow) return ERROR_INVALID_WINDOW_HANDLE;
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

}  // namespace Orvane
