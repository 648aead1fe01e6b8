/*
 * Runs the command-line verbs by sending a request to the running instance and turning its Win32
 * result into an exit code. runInspectionVerb checks the verb and the argument count, then a
 * helper makes one request. A result of 0 is success; any other goes to reportFailure, which
 * writes the message to err and picks the code.
 */
#include "ui/shell/InspectionVerbs.h"

#include "platform/win32/Unicode.h"
#include "platform/win32/Window.h"
#include "ui/shell/WindowInspection.h"

namespace Orvane {
namespace {

enum ExitCode { kDone = 0, kNoWindow = 1, kUsage = 2, kNotRunning = 3, kFailed = 5 };

int reportFailure(DWORD result, const std::wstring& window, std::ostream& err) {
    if (result == ERROR_INVALID_WINDOW_HANDLE) {
        err << "orvane-desk: no window with the class or title \"" << win32::toUtf8(window) << "\"\n";
        return kNoWindow;
    }
    if (result == ERROR_FILE_NOT_FOUND) {
        err << "orvane-desk: no running instance answers (start it with: orvane-desk start)\n";
        return kNotRunning;
    }
    // A missing control shares exit code 1 with a missing window; only the message tells them
    // apart.
    if (result == ERROR_NOT_FOUND) {
        err << "orvane-desk: the window \"" << win32::toUtf8(window) << "\" shows no control of that name\n";
        return kNoWindow;
    }
    err << "orvane-desk: the running instance did not answer (error " << result << ")\n";
    return kFailed;
}

int printTree(const std::wstring& window, std::ostream& out, std::ostream& err) {
    std::wstring tree;
    DWORD result = requestControlTree(window, tree);
    if (result != 0) return reportFailure(result, window, err);
    // Written only after success, so a failed request adds nothing to out.
    out << win32::toUtf8(tree);
    return kDone;
}

int writePicture(const std::wstring& window, const std::wstring& file, std::ostream& err) {
    DWORD result = requestPicture(window, win32::toUtf8(file));
    return result != 0 ? reportFailure(result, window, err) : kDone;
}

int click(const std::wstring& window, const std::wstring& control, std::ostream& err) {
    DWORD result = requestClick(window, control);
    return result != 0 ? reportFailure(result, window, err) : kDone;
}

}  // namespace

// Tests the name alone; a wrong argument count is left to runInspectionVerb, which answers it with
// the usage line.
bool isInspectionVerb(const std::wstring& verb) { return verb == L"tree" || verb == L"picture" || verb == L"click"; }

int runInspectionVerb(const std::vector<std::wstring>& arguments, std::ostream& out, std::ostream& err) {
    // The verb is the second argument, so the counts below include the one before it: "tree
    // WINDOW" makes 3 and "click WINDOW CONTROL" makes 4.
    const std::wstring verb = arguments.size() > 1 ? arguments[1] : L"";
    if (verb == L"tree" && arguments.size() == 3) return printTree(arguments[2], out, err);
    if (verb == L"picture" && arguments.size() == 4) return writePicture(arguments[2], arguments[3], err);
    if (verb == L"click" && arguments.size() == 4) return click(arguments[2], arguments[3], err);
    err << "usage: orvane-desk tree WINDOW | orvane-desk picture WINDOW FILE.png | orvane-desk click WINDOW CONTROL\n";
    return kUsage;
}

}  // namespace Orvane
