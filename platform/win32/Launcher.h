#pragma once
// The one way the system starts other programs or hands a URL, file or folder to the
// desktop: an argument vector, never a command line through a shell, so no text a user or
// server supplied can turn into a command. Tests replace the launcher with a recorder.
// Thread-safe.
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/Types.h"

namespace win32 {

// What to launch. program is a program name or a Windows path; the arguments are passed
// one by one, unchanged.
struct LaunchRequest {
    enum class Kind {
        OpenUrl,      // arguments[0]: an http(s) URL, shown in the web browser
        OpenPath,     // arguments[0]: a file or folder opened by its desktop handler
        SelectPath,   // arguments[0]: a file or folder, shown selected in its folder
        RunProgram,   // program with arguments
    };
    Kind kind = Kind::RunProgram;
    std::wstring program;
    std::vector<std::wstring> arguments;
    // RunProgram: a Windows path that receives the program's standard output and error
    // (appended, made owner-only); empty keeps the caller's.
    std::wstring outputPath;
};

class Launcher {
public:
    virtual ~Launcher() = default;
    // 0 when started, else a Win32 error code (the program was not started).
    virtual DWORD launch(const LaunchRequest& request) = 0;
};

// The launcher of the process: the host launcher until setLauncher. The caller keeps
// ownership of a launcher it sets and must keep it alive until resetLauncher.
Launcher& currentLauncher();
void setLauncher(Launcher* launcher);
void resetLauncher();

// Keeps every request and answers 0 (or the code given to failWith). Thread-safe.
class RecordingLauncher : public Launcher {
public:
    DWORD launch(const LaunchRequest& request) override;
    std::vector<LaunchRequest> requests() const;
    void clear();
    void failWith(DWORD code);

private:
    struct State;
    std::shared_ptr<State> state_ = makeState();
    static std::shared_ptr<State> makeState();
};

// Helpers over currentLauncher(). openUrl refuses (ERROR_INVALID_PARAMETER) anything but
// an "http://" or "https://" URL, so a configured address can never start a program.
DWORD openUrl(const std::wstring& url);
DWORD openPath(const std::wstring& path);
DWORD selectPath(const std::wstring& path);
DWORD runProgram(const std::wstring& program, const std::vector<std::wstring>& arguments);

// Whether text is an http(s) URL with a host.
bool isWebUrl(const std::wstring& text);

// The arguments of a command-line text, split as Windows splits one (white space outside
// double quotes; 2n backslashes before a quote give n and the quote toggles, 2n+1 give n
// and a literal quote; other backslashes are literal).
std::vector<std::wstring> splitCommandLine(const std::wstring& commandLine);

}  // namespace win32

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_NOASSOC 31

// ShellExecuteW over the launcher, for the forms the program uses; no shell ever runs.
// Verb "open" (or none) of "explorer.exe": a parameter " /select,<path>" shows the path
// selected in its folder, an http(s) URL opens in the browser, any other parameter opens
// as a file or folder path (without one nothing happens); a URL of any other scheme is
// refused. Any other file is a program, run
// with the parameter text split as a command line. Above 32 on success; SE_ERR_NOASSOC for
// other verbs, SE_ERR_FNF when the launcher could not start it.
HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                        INT showCommand);
