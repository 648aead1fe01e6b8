#include "platform/win32/Launcher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cwctype>
#include <string>
#include <mutex>
#include <thread>

#include "platform/win32/DriveTable.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Unicode.h"

extern char** environ;

namespace win32 {

namespace {

DWORD spawnDetached(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& outputFile = std::string()) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> raw;
    for (auto& arg : argv) raw.push_back(arg.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (!outputFile.empty()) {
        ::posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ::posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    pid_t pid = 0;
    int err = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, raw.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (err != 0) return errorFromErrno(err);
    // Reap the child whenever it ends, so it never lingers as a zombie.
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    return ERROR_SUCCESS;
}

bool looksLikeWindowsPath(const std::wstring& text) {
    return text.find(L'\\') != std::wstring::npos || (text.size() >= 2 && text[1] == L':');
}

DWORD hostPathOf(const std::wstring& path, std::string& host) {
    if (path.empty()) return ERROR_INVALID_PARAMETER;
    return toHostPath(path, host);
}

// Opens URLs and paths with the desktop's opener; runs programs found on PATH or by path.
class HostLauncher : public Launcher {
public:
    DWORD launch(const LaunchRequest& request) override {
        const std::wstring first = request.arguments.empty() ? std::wstring() : request.arguments[0];
        std::string host;
        switch (request.kind) {
        case LaunchRequest::Kind::OpenUrl:
            if (!isWebUrl(first)) return ERROR_INVALID_PARAMETER;
            return spawnDetached("xdg-open", {toUtf8(first)});
        case LaunchRequest::Kind::OpenPath:
            if (DWORD rc = hostPathOf(first, host)) return rc;
            return spawnDetached("xdg-open", {host});
        case LaunchRequest::Kind::SelectPath: {
            if (DWORD rc = hostPathOf(first, host)) return rc;
            auto slash = host.find_last_of('/');
            return spawnDetached("xdg-open", {slash == std::string::npos || slash == 0 ? std::string("/") : host.substr(0, slash)});
        }
        case LaunchRequest::Kind::RunProgram:
        default: {
            std::string program = toUtf8(request.program);
            if (looksLikeWindowsPath(request.program)) {
                if (DWORD rc = hostPathOf(request.program, program)) return rc;
            }
            std::vector<std::string> args;
            for (const auto& arg : request.arguments) args.push_back(toUtf8(arg));
            std::string output;
            if (!request.outputPath.empty()) {
                if (DWORD rc = hostPathOf(request.outputPath, output)) return rc;
            }
            return spawnDetached(program, args, output);
        }
        }
    }
};

std::atomic<Launcher*> g_launcher{nullptr};

Launcher& hostLauncher() {
    static HostLauncher launcher;
    return launcher;
}

DWORD launchOne(LaunchRequest::Kind kind, const std::wstring& argument) {
    LaunchRequest request;
    request.kind = kind;
    request.arguments.push_back(argument);
    return currentLauncher().launch(request);
}

}  // namespace

Launcher& currentLauncher() {
    Launcher* set = g_launcher.load();
    return set ? *set : hostLauncher();
}

void setLauncher(Launcher* launcher) { g_launcher.store(launcher); }
void resetLauncher() { g_launcher.store(nullptr); }

struct RecordingLauncher::State {
    std::mutex mutex;
    std::vector<LaunchRequest> requests;
    DWORD code = ERROR_SUCCESS;
};

std::shared_ptr<RecordingLauncher::State> RecordingLauncher::makeState() {
    return std::make_shared<State>();
}

DWORD RecordingLauncher::launch(const LaunchRequest& request) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->requests.push_back(request);
    return state_->code;
}

std::vector<LaunchRequest> RecordingLauncher::requests() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->requests;
}

void RecordingLauncher::clear() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->requests.clear();
}

void RecordingLauncher::failWith(DWORD code) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->code = code;
}

bool isWebUrl(const std::wstring& text) {
    std::wstring lower;
    for (wchar_t ch : text) {
        if (std::iswspace(static_cast<wint_t>(ch)) || std::iswcntrl(static_cast<wint_t>(ch))) return false;
        lower += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(ch)));
    }
    for (const std::wstring scheme : {L"http://", L"https://"}) {
        if (lower.compare(0, scheme.size(), scheme) != 0) continue;
        std::wstring rest = lower.substr(scheme.size());
        return !rest.empty() && rest[0] != L'/' && rest[0] != L'?' && rest[0] != L'#';
    }
    return false;
}

DWORD openUrl(const std::wstring& url) {
    if (!isWebUrl(url)) return ERROR_INVALID_PARAMETER;
    return launchOne(LaunchRequest::Kind::OpenUrl, url);
}

DWORD openPath(const std::wstring& path) { return launchOne(LaunchRequest::Kind::OpenPath, path); }

DWORD selectPath(const std::wstring& path) { return launchOne(LaunchRequest::Kind::SelectPath, path); }

DWORD runProgram(const std::wstring& program, const std::vector<std::wstring>& arguments) {
    LaunchRequest request;
    request.kind = LaunchRequest::Kind::RunProgram;
    request.program = program;
    request.arguments = arguments;
    return currentLauncher().launch(request);
}

std::vector<std::wstring> splitCommandLine(const std::wstring& commandLine) {
    std::vector<std::wstring> arguments;
    std::wstring current;
    bool inArgument = false, quoted = false;
    size_t backslashes = 0;
    for (wchar_t ch : commandLine) {
        if (ch == L'\\') {
            ++backslashes;
            inArgument = true;
            continue;
        }
        if (ch == L'"') {
            current.append(backslashes / 2, L'\\');
            if (backslashes % 2) {
                current += L'"';
            } else {
                quoted = !quoted;
            }
            backslashes = 0;
            inArgument = true;
            continue;
        }
        current.append(backslashes, L'\\');
        backslashes = 0;
        if ((ch == L' ' || ch == L'\t') && !quoted) {
            if (inArgument) arguments.push_back(current);
            current.clear();
            inArgument = false;
            continue;
        }
        current += ch;
        inArgument = true;
    }
    current.append(backslashes, L'\\');
    if (inArgument) arguments.push_back(current);
    return arguments;
}

}  // namespace win32

namespace {

bool equalsNoCase(const std::wstring& a, const wchar_t* b) {
    std::wstring other(b);
    if (a.size() != other.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(other[i]))) return false;
    }
    return true;
}

HINSTANCE shellResult(DWORD code) {
    return reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(code == ERROR_SUCCESS ? 42 : SE_ERR_FNF));
}

// What explorer.exe does with its one parameter.
DWORD explore(const std::wstring& parameter) {
    static const std::wstring kSelect = L" /select,";
    if (parameter.compare(0, kSelect.size(), kSelect) == 0) return win32::selectPath(parameter.substr(kSelect.size()));
    if (win32::isWebUrl(parameter)) return win32::openUrl(parameter);
    // Another scheme ("file:", "javascript:", ...) is never handed on; "C:\\..." is a path.
    auto colon = parameter.find(L':');
    if (colon != std::wstring::npos && colon > 1) return ERROR_INVALID_PARAMETER;
    return win32::openPath(parameter);
}

}  // namespace

HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR, INT) {
    std::wstring action = verb ? verb : L"open";
    if (!equalsNoCase(action, L"open") || !file || !*file) {
        return reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(SE_ERR_NOASSOC));
    }
    std::wstring parameter = parameters ? parameters : L"";
    if (equalsNoCase(file, L"explorer.exe")) {
        if (parameter.empty()) return shellResult(ERROR_SUCCESS);
        return shellResult(explore(parameter));
    }
    return shellResult(win32::runProgram(file, win32::splitCommandLine(parameter)));
}
