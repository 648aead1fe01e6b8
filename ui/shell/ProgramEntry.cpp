#include "ui/shell/ProgramEntry.h"

#include <memory>
#include <vector>

#include "foundation/LogAssist.h"
#include "foundation/RegistryValues.h"
#include "foundation/StrUtil.h"
#include "platform/win32/Events.h"
#include "platform/win32/Handles.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Process.h"
#include "platform/win32/RemoteWindows.h"
#include "platform/win32/Time.h"
#include "ui/shell/RunApplication.h"

namespace Orvane {
namespace {

constexpr int kRestoreProbes = 10;
constexpr DWORD kRestoreProbeMs = 1000;

// The instance mark: closes its handle when replaced or at the end of the verb.
class EventHandle {
public:
    EventHandle() = default;
    ~EventHandle() { reset(nullptr); }
    EventHandle(const EventHandle&) = delete;
    EventHandle& operator=(const EventHandle&) = delete;
    void reset(HANDLE handle) {
        if (handle_ != nullptr) CloseHandle(handle_);
        handle_ = handle;
    }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
};

HANDLE openMark() { return OpenEventW(EVENT_ALL_ACCESS, FALSE, kDesktopAliveEvent); }

// Creates the mark, or finds it taken, in one step. False with the last error set when it
// cannot be made; taken is true when another instance holds it.
bool takeMark(EventHandle& mark, bool& taken) {
    HANDLE handle = CreateEventW(nullptr, TRUE, FALSE, kDesktopAliveEvent);
    if (handle == nullptr) return false;
    taken = GetLastError() == ERROR_ALREADY_EXISTS;
    if (taken) {
        CloseHandle(handle);
    } else {
        mark.reset(handle);
    }
    return true;
}

DWORD runningWindow() {
    DWORD handle = 0;
    readRegNumber(SettingKey, L"hWnd", handle);
    return handle;
}

int showRunning(DWORD window) { return win32::showPublishedWindow(window) ? 0 : static_cast<int>(GetLastError()); }

// start and restore: become the instance, or show the one that got there first.
int startShown(HINSTANCE instance, DWORD window, const EntryHooks& hooks, EventHandle& mark) {
    bool taken = false;
    if (!takeMark(mark, taken)) return static_cast<int>(GetLastError());
    if (taken) return showRunning(window);
    return hooks.run(instance, true, L"", L"");
}

int restore(HINSTANCE instance, DWORD window, const EntryHooks& hooks, EventHandle& mark) {
    mark.reset(openMark());
    for (int probe = 0; mark.get() != nullptr && probe < kRestoreProbes; ++probe) {
        hooks.sleep(kRestoreProbeMs);
        mark.reset(nullptr);
        mark.reset(openMark());
    }
    if (mark.get() != nullptr) {
        mark.reset(nullptr);
        hooks.reportError("restore: the previous instance still runs after the wait; no second instance started");
        return ERROR_ALREADY_EXISTS;
    }
    return startShown(instance, window, hooks, mark);
}

int stop(DWORD window, EventHandle& mark) {
    mark.reset(openMark());
    if (mark.get() == nullptr) return static_cast<int>(GetLastError());
    // A stop that reached nobody must not read as done.
    if (!win32::quitPublishedWindow(window, 0)) return static_cast<int>(GetLastError());
    return 0;
}

int autostart(HINSTANCE instance, const EntryHooks& hooks, EventHandle& mark) {
    bool taken = false;
    if (!takeMark(mark, taken)) return static_cast<int>(GetLastError());
    // A running instance is never disturbed.
    if (taken) return 0;
    return hooks.run(instance, false, L"", L"");
}

void reportToLog(const std::string& message) {
    std::wstring dataFolder;
    if (prepareDataFolder(dataFolder) != 0) return;
    CLogAssist::InitFileLog(wideToAnsi(dataFolder + L"\\log4cpp.conf"), wideToAnsi(dataFolder + L"\\OrvaneUI.log"));
    CLogAssist::WriteLog("WinMain", __LINE__, "WinMain", LOG_ERROR, -1, "%s", message.c_str());
    CLogAssist::UnInitFileLog();
}

}  // namespace

EntryHooks defaultEntryHooks() {
    EntryHooks hooks;
    hooks.run = RunApplication;
    hooks.sleep = [](DWORD ms) { Sleep(ms); };
    hooks.reportError = reportToLog;
    return hooks;
}

int runVerb(HINSTANCE instance, const std::vector<std::wstring>& arguments, const EntryHooks& hooks) {
    if (arguments.empty()) return -1000;
    const std::wstring verb = arguments.size() > 1 ? arguments[1] : L"start";
    EventHandle mark;
    try {
        DWORD window = runningWindow();
        if (verb == L"restore") return restore(instance, window, hooks, mark);
        if (verb == L"start") return startShown(instance, window, hooks, mark);
        if (verb == L"stop") return stop(window, mark);
        if (verb == L"autostart") return autostart(instance, hooks, mark);
        return -1000;
    } catch (...) {
        mark.reset(nullptr);
        return -1;
    }
}

}  // namespace Orvane

int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (argv == nullptr || count == 0) {
        if (argv != nullptr) LocalFree(reinterpret_cast<HANDLE>(argv));
        return -1000;
    }
    std::vector<std::wstring> arguments(argv, argv + count);
    LocalFree(reinterpret_cast<HANDLE>(argv));
    return Orvane::runVerb(instance, arguments, Orvane::defaultEntryHooks());
}
