#pragma once
// Where a backup database file lies on the host. The configuration names the database
// folder as a Windows path; SQLite opens host paths, so every database file path goes
// through the drive table here.
#include <string>

namespace Vaultine {

// "X:\..." or "\\?\X:\...": a relative path would put a database wherever the process
// happens to run.
bool isAbsoluteWindowsPath(const std::wstring& path);

// The UTF-8 host path of an absolute Windows file path; empty for an empty, relative or
// untranslatable path (the open then fails and the database reports -9300).
std::string hostDbPath(const std::wstring& windowsPath);

}  // namespace Vaultine
