#pragma once
// The entry of Orvane Desk: one verb from the command line ("start" when none), with the
// named event "5B1E93C2-0F4A-4D77-A3E8-61C2B9D04F15" as the mark that an instance runs and
// the published main window ("hWnd") as the way to reach it:
//   start      show the running instance, else become the instance, shown
//   autostart  nothing when an instance runs, else become the instance, hidden
//   restore    wait up to ten seconds for the old instance to end, then start shown; an
//              instance still running then is an error (logged), never a second one
//   stop       ask the running instance to quit (its shut-down runs as usual)
// The mark is created and checked in one step, so of two starts at the same moment one
// becomes the instance and the other shows it. Result codes: -1000 for an unknown verb,
// -1 when an exception escapes, a Win32 error code, or the run's result (0).
#include <functional>
#include <string>

#include "foundation/DesktopNames.h"
#include "platform/win32/Types.h"

namespace Orvane {

// What the verbs do besides the event and the published window; tests replace them.
struct EntryHooks {
    // Becomes the instance (RunApplication by default).
    std::function<int(HINSTANCE, bool shown, const std::wstring&, const std::wstring&)> run;
    // The one-second steps of "restore" (Sleep by default).
    std::function<void(DWORD)> sleep;
    // Notes an error before any log is open (written to the program's log by default).
    std::function<void(const std::string&)> reportError;
};

EntryHooks defaultEntryHooks();

// The verbs over an argument vector (argv[0] is the program).
int runVerb(HINSTANCE instance, const std::vector<std::wstring>& arguments, const EntryHooks& hooks);

}  // namespace Orvane

// Splits GetCommandLineW() and runs the verb with the default hooks.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
