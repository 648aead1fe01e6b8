#include "ui/shell/RunApplication.h"

#include "foundation/CrashHandler.h"
#include "foundation/LogAssist.h"
#include "foundation/PathUtil.h"
#include "foundation/RegistryValues.h"
#include "foundation/StrUtil.h"
#include "platform/duilib/UIManager.h"
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "platform/win32/LastError.h"
#include "platform/win32/RemoteWindows.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/WindowInspection.h"

namespace Orvane {
namespace {

constexpr DWORD kMainWindowStyle = 0x10CF0000;    // WS_OVERLAPPEDWINDOW | WS_VISIBLE
constexpr DWORD kMainWindowExStyle = 0x00060000;  // WS_EX_APPWINDOW | WS_EX_STATICEDGE

void enterInstallFolder() {
    std::wstring appPath;
    if (readRegString(HKEY_LOCAL_MACHINE, SettingKey, L"AppPath", appPath) != 0 &&
        readRegString(HKEY_CURRENT_USER, SettingKey, L"AppPath", appPath) != 0) {
        return;
    }
    SetCurrentDirectoryW(appPath.c_str());
}

void startLog(const std::wstring& dataFolder) {
    // Copied once: a user's edited configuration is never overwritten.
    copyFile(getAppPath() + L"log4cpp.conf", dataFolder + L"\\log4cpp.conf");
    CLogAssist::InitFileLog(wideToAnsi(dataFolder + L"\\log4cpp.conf"), wideToAnsi(dataFolder + L"\\OrvaneUI.log"));
}

}  // namespace

int prepareDataFolder(std::wstring& folder) {
    if (getLocalAppDataPath().empty()) return ERROR_PATH_NOT_FOUND;
    const std::wstring path = getDataFolderPath();
    if (!isDirectory(path)) {
        int result = createDirectories(path);
        if (!isDirectory(path)) return result != 0 ? result : ERROR_PATH_NOT_FOUND;
    }
    folder = path;
    return 0;
}

HWND createMainWindow(MainFrame& frame, bool shown) {
    HWND hwnd = frame.Create(nullptr, L"Orvane Desk", kMainWindowStyle, kMainWindowExStyle, 0, 0, 0, 0, nullptr);
    if (hwnd == nullptr) return nullptr;
    if (!frame.started() || !shown) frame.ShowWindow(false, true);
    return hwnd;
}

int RunApplication(HINSTANCE instance, bool shown, const std::wstring& first, const std::wstring& second) {
    Gdiplus::GdiplusStartupInput gdiplusInput;
    ULONG_PTR gdiplusToken = 0;
    Gdiplus::GdiplusStartup(&gdiplusToken, &gdiplusInput, nullptr);
    // Handlers stay until the process ends.
    static CCrashHandler crashHandler;
    crashHandler.setProcessHandlers();
    crashHandler.setThreadHandlers();
    enterInstallFolder();
    std::wstring dataFolder;
    if (int result = prepareDataFolder(dataFolder)) {
        Gdiplus::GdiplusShutdown(gdiplusToken);
        return result;
    }
    startLog(dataFolder);

    DuiLib::CPaintManagerUI::SetInstance(instance);
    // The program's own folder is the install folder, as on the original platform.
    if (!getAppPath().empty()) DuiLib::CPaintManagerUI::SetInstancePath(getAppPath().c_str());
    DuiLib::CPaintManagerUI::SetResourcePath(DuiLib::CPaintManagerUI::GetInstancePath());
    auto* frame = new MainFrame(first, second);
    HWND hwnd = createMainWindow(*frame, shown);
    if (hwnd != nullptr) {
        publishToOtherProcesses(hwnd, "MainFrame");
        frame->CenterWindow();
        DuiLib::CPaintManagerUI::MessageLoop();
    } else {
        CLogAssist::WriteLog(__FUNCTION__, __LINE__, "MainFrame", LOG_ERROR, static_cast<int>(GetLastError()),
                             "the main window could not be created");
    }
    delete frame;
    Gdiplus::GdiplusShutdown(gdiplusToken);
    CLogAssist::UnInitFileLog();
    return 0;
}

}  // namespace Orvane
