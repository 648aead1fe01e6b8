#pragma once
// The CSV file of an exported error list: UTF-8 with a byte-order mark, CR LF line ends, no
// header line, one line per row of name, path, size and description. Every field but the
// size is in double quotes, with a double quote inside a field written twice. Safe from
// any thread.
#include <string>
#include <vector>

namespace Orvane {

struct ErrorListCsvRow {
    std::wstring name;
    std::wstring path;
    std::wstring size;
    std::wstring description;
};

// The file's bytes for the rows.
std::string errorListCsvText(const std::vector<ErrorListCsvRow>& rows);
// Creates or replaces the file (a Windows path); false when it cannot be written.
bool writeErrorListCsv(const std::wstring& path, const std::vector<ErrorListCsvRow>& rows);

// The chosen name of a save dialog with ".csv" appended unless it ends in it (any case).
std::wstring withCsvExtension(const std::wstring& name);

}  // namespace Orvane
