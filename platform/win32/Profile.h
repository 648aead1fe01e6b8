#pragma once
// INI profile calls of the Win32 stand-in, with Windows semantics.
//
// The file name is a Windows path translated through the drive table (a relative name is
// taken from the current directory; there is no Windows folder to look in). Every call
// opens, reads and closes the file: nothing is cached, so a value written by one thread
// or process is seen by the next read anywhere.
//
// File format: lines "[section]" and "key=value"; CRLF or LF endings; a file starting
// with the bytes FF FE is UTF-16LE, with EF BB BF UTF-8, any other in the ANSI code page
// (GetACP). Sections and keys match ignoring case and the blanks around them; the first of
// two equal sections or keys wins. Lines starting with ";" are comments. A value loses its
// surrounding blanks, then one pair of matching surrounding quotes (' or ").
//
// Writes keep every line they do not change byte for byte, and the file's encoding and
// line ending for the lines they write (a new file is ANSI with CRLF, mode 0600). They are serialised across threads and processes
// (an exclusive lock on the file's folder) and replace the file atomically, so a reader
// sees the old or the new file, never a mix. The folder must exist. All calls are
// thread-safe.
#include "platform/win32/Types.h"

// Reads a value, or lists names when appName or keyName is null.
// - Both given: copies the value, else the default (null is ""; its trailing blanks are
//   dropped), cut to size - 1 characters and NUL-terminated; returns the characters
//   copied. A key or file that is missing gives the default with last error
//   ERROR_FILE_NOT_FOUND; a found key sets ERROR_SUCCESS.
// - keyName null: the section's key names; appName null: every section name. Each name
//   is NUL-terminated and the list ends in one more NUL; returns the characters copied
//   without that last NUL. A list that does not fit is cut, ends in two NULs and returns
//   size - 2. A missing or empty section gives the default, as for a value.
// size 0 or a null buffer copies nothing and returns 0.
DWORD GetPrivateProfileStringW(LPCWSTR appName, LPCWSTR keyName, LPCWSTR defaultValue,
                               LPWSTR returnedString, DWORD size, LPCWSTR fileName);

// Sets appName/keyName to value, creating the file and the section when missing; a null
// value deletes the key, a null keyName deletes the section with all its keys. Deleting
// what does not exist succeeds. FALSE with the last error set when the file cannot be
// written (3 folder or drive missing, 5 read-only file or folder) or when a name or the
// value could not be read back as written (87: a line break anywhere, "=" in the key, a key
// starting with "[" or ";", "]" in the section, an empty section or key); the file is then
// left as it was. All three null: nothing is cached, so there is nothing to flush (TRUE).
BOOL WritePrivateProfileStringW(LPCWSTR appName, LPCWSTR keyName, LPCWSTR value,
                                LPCWSTR fileName);
