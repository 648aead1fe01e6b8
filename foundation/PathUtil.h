#pragma once
// File and path utilities shared by the whole program. Paths are Windows paths with "\"
// as separator; callers pass absolute ones ("C:\dir\file"). A path of at most 3
// characters stands for a drive root ("C:" or "C:\"). The calls that touch the file
// system put the long-path prefix "\\?\" in front of the path themselves.
// Results are Win32 error codes (0 success, 2 file not found, 3 path not found, 5 access
// denied, 80 file exists, 145 folder not empty, ...) or bools. Nothing logs or throws;
// every function is safe to call from any thread.
#include <cstdint>
#include <string>

// Deletes a file, or a folder with everything in it. 3 for an empty path, 5 for a drive
// root (never deleted). A link is removed as a link: what it points at is left alone.
int deletePath(const std::wstring& path);
// The recursive part of deletePath, for a folder path that already has the "\\?\" prefix.
// Links inside are removed without being entered; a file that cannot be deleted stays and
// the folder's own removal then reports why (145).
int deleteDirectoryTree(const std::wstring& prefixedFolder);
// Creates one folder; a drive root counts as made when its drive exists (else 3).
int createDirectory(const std::wstring& path);
// Creates the folder and every missing parent, parents first; an existing one counts as
// made.
int createDirectories(const std::wstring& path);
// Copies a file, never over an existing target (80).
int copyFile(const std::wstring& source, const std::wstring& target);

// The path exists and is a folder.
bool isDirectory(const std::wstring& path);
// A file, a folder or the root of a known drive.
bool pathExists(const std::wstring& path);
// Exactly a drive letter and ":", optionally followed by one "\" or "/".
bool isDriveSpec(const std::wstring& path);
// False only for "X:\..." where X is a fixed (local hard) drive; letters match ignoring
// case.
bool isNotOnFixedDrive(const std::wstring& path);
// The path from its third character on holds a character of the set (blanks in the set
// are not looked for).
bool hasAnyChar(const std::wstring& path, const std::wstring& characters);
// The file's size, -1 for an empty path or when it cannot be read.
int64_t getFileSize(const std::wstring& path);

// The text after the last "\"; empty when there is none (also for a bare "file.txt").
std::wstring getFileName(const std::wstring& path);
// The text after the last "." of the last component; empty when that has no "."
// ("C:\a.b\c" has no extension).
std::wstring getFileExtension(const std::wstring& path);
// The text before the last "\"; empty when there is none.
std::wstring getParentPath(const std::wstring& path);
// The first component of a path that starts with "\" ("\Docs\2024\x.doc" gives "Docs").
std::wstring getTopFolderName(const std::wstring& path);

// The current directory, also when longer than 260 characters; empty on failure.
std::wstring getCurrentDir();
// The system folder for 32-bit programs, ending in "\"; empty on failure.
std::wstring getSystemDir();
// The user's local application data folder (not created); empty when the shell has none.
std::wstring getLocalAppDataPath();
// The program's data folder "Orvane_Desk" inside it (not created), shared by every
// deliverable for its log and dumps.
std::wstring getDataFolderPath();
// Every "/" replaced by "\".
std::wstring normalizePath(const std::wstring& path);
