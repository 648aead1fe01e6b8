#pragma once
// The line files of the install folder that look like XML but are read line by line: the
// error texts and the file-icon table. Stateless and thread-safe; nothing logs.
#include <string>
#include <vector>

// Reads a whole file as narrow lines (a line feed ends a line; a carriage return before it
// is dropped). False, with lines untouched, when the file cannot be opened or read.
bool readConfLines(const std::wstring& path, std::vector<std::string>& lines);

// The value of one attribute of a line: the name must stand whole (no letter, digit or "_"
// just before it) and be followed by "=" (blanks allowed around it); the value runs
// between the next two double quotes. The first such occurrence counts, so a name that
// merely appears inside another name or inside a text is skipped. Empty when the name or
// the quotes are missing.
std::string getLineAttribute(const std::string& line, const std::string& name);
