#pragma once
// The exported error lists of the transfer and backup error dialogs: CSV in UTF-8 with a
// byte-order mark and CR LF line ends, no header line; name, path and description quoted
// (quotes inside doubled, so any name survives), the size as it stands. The file is named
// by the user in the save dialog; a new name is allowed. Interface thread (the dialog).
#include <string>
#include <vector>

#include "platform/win32/Types.h"

namespace Orvane {

struct ErrorCsvLine {
    std::wstring name;
    std::wstring path;
    std::wstring size;  // written without quotes
    std::wstring description;
};

// The text in double quotes, each quote inside doubled.
std::wstring csvQuoted(const std::wstring& text);
// One line with its CR LF.
std::wstring errorCsvLine(const ErrorCsvLine& line);
// Writes the whole file, replacing one that exists. 0, or the Win32 error of the open or
// the write (a file that could not be written whole is removed).
int writeErrorCsv(const std::wstring& path, const std::vector<ErrorCsvLine>& lines);

// The save dialog for an export ("csv files", "*.csv"), proposing proposedPath: false when
// the user cancelled, else the chosen path with ".csv" added unless its last four
// characters are ".csv" in any case (when the 260 characters leave room for it).
bool chooseCsvFile(HWND owner, const std::wstring& proposedPath, std::wstring& chosen);

}  // namespace Orvane
