#pragma once
// The process's own command line, error mode and rights in the Win32 stand-in.
// Thread-safe.
#include <string>

#include "platform/win32/Types.h"

#define SEM_FAILCRITICALERRORS 0x0001
#define SEM_NOGPFAULTERRORBOX 0x0002
#define SEM_NOOPENFILEERRORBOX 0x8000

// The command line as Windows would hand it over: the process's arguments, each quoted
// where it needs it, joined by spaces (or what win32::setCommandLine set).
LPCWSTR GetCommandLineW();
// The arguments of a command line (see win32::splitCommandLine) in one block that the
// caller frees with LocalFree; null (ERROR_INVALID_PARAMETER) for a null line or count.
LPWSTR* CommandLineToArgvW(LPCWSTR commandLine, int* count);
// Frees a block from CommandLineToArgvW; answers null.
HANDLE LocalFree(HANDLE memory);
// Kept and answered; there are no system error boxes here anyway.
UINT SetErrorMode(UINT mode);
// Whether the user may do what needs an administrator (the whole-machine backup): the
// setting win32::setUserIsAdmin, else ORVANE_ADMIN ("1" or "0"), else whether the process
// runs as root or its user is in the group "sudo", "wheel" or "admin".
BOOL IsUserAnAdmin();

namespace win32 {

// The host path of this process's executable; empty when the system does not tell.
std::wstring ownExecutablePath();
// The quoted form of one argument, as GetCommandLineW joins them.
std::wstring quoteArgument(const std::wstring& argument);
void setCommandLine(const std::wstring& commandLine);
void setUserIsAdmin(bool admin);
void resetUserIsAdmin();

}  // namespace win32
