#include "platform/win32/Profile.h"

#include <algorithm>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/HostFiles.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Registry.h"
#include "platform/win32/Text.h"
#include "platform/win32/Unicode.h"

namespace {

constexpr unsigned kNewProfileMode = 0600;  // settings may hold login details

enum class Encoding { Ansi, Utf8Bom, Utf16Le };

// One line of a profile file. A line read from the file keeps its bytes, so lines that no
// edit touches are written back exactly, even where they do not decode cleanly (a file
// from another code page).
struct ProfileLine {
    ProfileLine(std::wstring text, std::string raw = std::string())
        : text(std::move(text)), raw(std::move(raw)) {}
    std::wstring text;  // without the line end
    std::string raw;    // as read, with its line end; empty for a new or changed line
};

// A profile file as lines of text, with what is needed to write it back the same way.
struct ProfileFile {
    Encoding encoding = Encoding::Ansi;
    std::wstring lineEnd = L"\r\n";  // for new and changed lines
    std::vector<ProfileLine> lines;
};

// ---- encoding -------------------------------------------------------------------------

std::wstring ansiToWide(const std::string& bytes) {
    if (bytes.empty()) return std::wstring();
    int length = static_cast<int>(bytes.size());
    int needed = MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0);
    if (needed <= 0) return win32::fromUtf8(bytes);
    std::wstring text(static_cast<size_t>(needed), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, text.data(), needed);
    return text;
}

std::string wideToAnsi(const std::wstring& text) {
    if (text.empty()) return std::string();
    int length = static_cast<int>(text.size());
    int needed = WideCharToMultiByte(CP_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return win32::toUtf8(text);
    std::string bytes(static_cast<size_t>(needed), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), length, bytes.data(), needed, nullptr, nullptr);
    return bytes;
}

std::wstring utf16LeToWide(const std::string& bytes, size_t start) {
    std::u16string units;
    units.reserve((bytes.size() - start) / 2);
    for (size_t i = start; i + 1 < bytes.size(); i += 2) {
        auto low = static_cast<unsigned char>(bytes[i]);
        auto high = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(static_cast<char16_t>(low | (high << 8)));
    }
    return win32::fromUtf16(units);
}

std::string wideToUtf16Le(const std::wstring& text) {
    std::string bytes;
    for (char16_t unit : win32::toUtf16(text)) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

bool startsWith(const std::string& bytes, const char* prefix) {
    return bytes.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

Encoding encodingOf(const std::string& bytes) {
    if (startsWith(bytes, "\xFF\xFE")) return Encoding::Utf16Le;
    if (startsWith(bytes, "\xEF\xBB\xBF")) return Encoding::Utf8Bom;
    return Encoding::Ansi;
}

std::string byteOrderMark(Encoding encoding) {
    switch (encoding) {
        case Encoding::Utf16Le: return "\xFF\xFE";
        case Encoding::Utf8Bom: return "\xEF\xBB\xBF";
        case Encoding::Ansi: break;
    }
    return std::string();
}

std::wstring decodeText(const std::string& bytes, Encoding encoding) {
    switch (encoding) {
        case Encoding::Utf16Le: return utf16LeToWide(bytes, 0);
        case Encoding::Utf8Bom: return win32::fromUtf8(bytes);
        case Encoding::Ansi: break;
    }
    return ansiToWide(bytes);
}

std::string encodeText(const std::wstring& text, Encoding encoding) {
    switch (encoding) {
        case Encoding::Utf16Le: return wideToUtf16Le(text);
        case Encoding::Utf8Bom: return win32::toUtf8(text);
        case Encoding::Ansi: break;
    }
    return wideToAnsi(text);
}

// Where the line starting at start ends, one past its line feed (or the end of bytes).
size_t lineEndOf(const std::string& bytes, size_t start, size_t unit) {
    for (size_t i = start; i + unit <= bytes.size(); i += unit) {
        bool lineFeed = bytes[i] == '\n' && (unit == 1 || bytes[i + 1] == '\0');
        if (lineFeed) return i + unit;
    }
    return bytes.size();
}

bool endsWithLineFeed(const std::string& raw, Encoding encoding) {
    if (encoding == Encoding::Utf16Le)
        return raw.size() >= 2 && raw[raw.size() - 2] == '\n' && raw.back() == '\0';
    return !raw.empty() && raw.back() == '\n';
}

ProfileFile parseFile(const std::string& bytes) {
    ProfileFile file;
    file.encoding = encodingOf(bytes);
    size_t unit = file.encoding == Encoding::Utf16Le ? 2 : 1;
    for (size_t start = byteOrderMark(file.encoding).size(); start < bytes.size();) {
        size_t end = lineEndOf(bytes, start, unit);
        std::string raw = bytes.substr(start, end - start);
        // A stray last byte of a UTF-16 file is no character; kept, it would shift the rest.
        if (raw.size() % unit != 0) raw.pop_back();
        if (raw.empty()) break;
        std::wstring text = decodeText(raw, file.encoding);
        bool endsLine = endsWithLineFeed(raw, file.encoding);
        if (endsLine && !text.empty()) text.pop_back();
        bool crlf = !text.empty() && text.back() == L'\r';
        if (crlf) text.pop_back();
        if (file.lines.empty() && endsLine && !crlf) file.lineEnd = L"\n";
        file.lines.emplace_back(std::move(text), std::move(raw));
        start = end;
    }
    return file;
}

std::string serialiseFile(const ProfileFile& file) {
    std::string bytes = byteOrderMark(file.encoding);
    std::string lineEnd = encodeText(file.lineEnd, file.encoding);
    for (const auto& line : file.lines) {
        if (line.raw.empty()) {
            bytes += encodeText(line.text, file.encoding) + lineEnd;
            continue;
        }
        bytes += line.raw;
        if (!endsWithLineFeed(line.raw, file.encoding)) bytes += lineEnd;  // the last line had none
    }
    return bytes;
}

// ---- lines --------------------------------------------------------------------------

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\v' || c == L'\f'; }

std::wstring trim(const std::wstring& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

bool sameName(const std::wstring& a, const std::wstring& b) {
    return win32::foldCase(a) == win32::foldCase(b);
}

enum class LineKind { Blank, Comment, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Blank;
    std::wstring name;                  // section or key name, trimmed
    std::optional<std::wstring> value;  // trimmed; none for a key line without "="
};

ParsedLine parseLine(const std::wstring& line) {
    ParsedLine parsed;
    std::wstring text = trim(line);
    if (text.empty()) return parsed;
    if (text[0] == L';') {
        parsed.kind = LineKind::Comment;
        return parsed;
    }
    size_t close = text.rfind(L']');
    if (text[0] == L'[' && close != std::wstring::npos) {
        parsed.kind = LineKind::Section;
        parsed.name = trim(text.substr(1, close - 1));
        return parsed;
    }
    parsed.kind = LineKind::Key;
    size_t equals = text.find(L'=');
    parsed.name = trim(text.substr(0, equals));
    if (equals != std::wstring::npos) parsed.value = trim(text.substr(equals + 1));
    return parsed;
}

// The lines of one section: its header and the lines up to the next header.
struct SectionSpan {
    std::wstring name;
    size_t header = 0;
    size_t end = 0;  // one past the last line
};

// Named sections in file order; lines before the first header belong to none.
std::vector<SectionSpan> sectionsOf(const ProfileFile& file) {
    std::vector<SectionSpan> sections;
    for (size_t i = 0; i < file.lines.size(); ++i) {
        ParsedLine parsed = parseLine(file.lines[i].text);
        if (parsed.kind != LineKind::Section) continue;
        if (!sections.empty()) sections.back().end = i;
        sections.push_back(SectionSpan{parsed.name, i, file.lines.size()});
    }
    return sections;
}

std::optional<SectionSpan> findSection(const ProfileFile& file, const std::wstring& name) {
    for (const auto& section : sectionsOf(file))
        if (sameName(section.name, name)) return section;
    return std::nullopt;
}

std::optional<size_t> findKeyLine(const ProfileFile& file, const SectionSpan& section,
                                  const std::wstring& key) {
    for (size_t i = section.header + 1; i < section.end; ++i) {
        ParsedLine parsed = parseLine(file.lines[i].text);
        if (parsed.kind == LineKind::Key && sameName(parsed.name, key)) return i;
    }
    return std::nullopt;
}

std::wstring unquote(const std::wstring& value) {
    if (value.size() >= 2 && (value[0] == L'"' || value[0] == L'\'') && value.back() == value[0])
        return value.substr(1, value.size() - 2);
    return value;
}

// ---- reading --------------------------------------------------------------------------

// Loads the file; false with the last error set when it is missing or unreadable.
bool loadProfile(LPCWSTR fileName, ProfileFile& file) {
    std::string hostPath;
    if (!win32::host::translatePath(fileName, hostPath)) return false;
    std::string bytes;
    bool exists = false;
    DWORD result = win32::readHostFile(hostPath, bytes, exists);
    if (result == ERROR_SUCCESS && !exists) result = win32::host::missingError(hostPath);
    if (result != ERROR_SUCCESS) {
        SetLastError(result);
        return false;
    }
    file = parseFile(bytes);
    return true;
}

DWORD copyText(const std::wstring& text, LPWSTR buffer, DWORD size) {
    size_t count = std::min<size_t>(text.size(), size - 1);
    std::copy_n(text.begin(), count, buffer);
    buffer[count] = L'\0';
    return static_cast<DWORD>(count);
}

DWORD copyList(const std::vector<std::wstring>& names, LPWSTR buffer, DWORD size) {
    std::wstring joined;
    for (const auto& name : names) {
        joined += name;
        joined.push_back(L'\0');
    }
    if (joined.size() + 1 <= size) {
        std::copy(joined.begin(), joined.end(), buffer);
        buffer[joined.size()] = L'\0';
        return static_cast<DWORD>(joined.size());
    }
    if (size < 2) {
        buffer[0] = L'\0';
        return 0;
    }
    std::copy_n(joined.begin(), size - 2, buffer);
    buffer[size - 2] = L'\0';
    buffer[size - 1] = L'\0';
    return size - 2;
}

std::vector<std::wstring> sectionNames(const ProfileFile& file) {
    std::vector<std::wstring> names;
    for (const auto& section : sectionsOf(file)) names.push_back(section.name);
    return names;
}

std::vector<std::wstring> keyNames(const ProfileFile& file, const SectionSpan& section) {
    std::vector<std::wstring> names;
    for (size_t i = section.header + 1; i < section.end; ++i) {
        ParsedLine parsed = parseLine(file.lines[i].text);
        if (parsed.kind == LineKind::Key) names.push_back(parsed.name);
    }
    return names;
}

// The value of a key, or none (with the last error set) when it is absent.
std::optional<std::wstring> lookUpValue(const ProfileFile& file, const std::wstring& app,
                                        const std::wstring& key) {
    std::optional<SectionSpan> section = findSection(file, trim(app));
    std::optional<size_t> line;
    if (section && !trim(key).empty()) line = findKeyLine(file, *section, trim(key));
    std::optional<std::wstring> value;
    if (line) value = parseLine(file.lines[*line].text).value;
    SetLastError(value ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    if (value) return unquote(*value);
    return std::nullopt;
}

std::optional<std::vector<std::wstring>> lookUpKeys(const ProfileFile& file,
                                                    const std::wstring& app) {
    std::optional<SectionSpan> section = findSection(file, trim(app));
    std::vector<std::wstring> names;
    if (section) names = keyNames(file, *section);
    SetLastError(names.empty() ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS);
    if (names.empty()) return std::nullopt;
    return names;
}

std::wstring defaultText(LPCWSTR defaultValue) {
    std::wstring text = defaultValue ? defaultValue : L"";
    while (!text.empty() && text.back() == L' ') text.pop_back();
    return text;
}

// ---- writing --------------------------------------------------------------------------

bool hasLineBreak(const std::wstring& text) {
    return text.find_first_of(L"\r\n") != std::wstring::npos;
}

// Names and values that would read back as something else once written.
bool canBeWritten(LPCWSTR appName, LPCWSTR keyName, LPCWSTR value) {
    std::wstring app = trim(appName);
    if (app.empty() || hasLineBreak(app) || app.find(L']') != std::wstring::npos) return false;
    if (keyName) {
        std::wstring key = trim(keyName);
        if (key.empty() || hasLineBreak(key) || key.find(L'=') != std::wstring::npos ||
            key[0] == L'[' || key[0] == L';')
            return false;
    }
    return !(value && hasLineBreak(value));
}

// After the section's last line that is not blank, so blank separators stay in place.
size_t insertionPoint(const ProfileFile& file, const SectionSpan& section) {
    size_t at = section.end;
    while (at > section.header + 1 && trim(file.lines[at - 1].text).empty()) --at;
    return at;
}

// Each edit returns whether the file changed.
bool setValue(ProfileFile& file, const std::wstring& app, const std::wstring& key,
              const std::wstring& value) {
    std::optional<SectionSpan> section = findSection(file, app);
    if (!section) {
        file.lines.push_back(L"[" + app + L"]");
        file.lines.push_back(key + L"=" + value);
        return true;
    }
    std::optional<size_t> line = findKeyLine(file, *section, key);
    if (line) {
        file.lines[*line] = ProfileLine(parseLine(file.lines[*line].text).name + L"=" + value);
        return true;
    }
    size_t at = insertionPoint(file, *section);
    file.lines.insert(file.lines.begin() + static_cast<std::ptrdiff_t>(at), key + L"=" + value);
    return true;
}

bool deleteKey(ProfileFile& file, const std::wstring& app, const std::wstring& key) {
    std::optional<SectionSpan> section = findSection(file, app);
    if (!section) return false;
    bool changed = false;
    for (size_t i = section->end; i-- > section->header + 1;) {
        ParsedLine parsed = parseLine(file.lines[i].text);
        if (parsed.kind != LineKind::Key || !sameName(parsed.name, key)) continue;
        file.lines.erase(file.lines.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
    }
    return changed;
}

// Every section of that name goes: a later duplicate must not surface in its place.
bool deleteSection(ProfileFile& file, const std::wstring& app) {
    std::vector<SectionSpan> sections = sectionsOf(file);
    bool changed = false;
    for (auto it = sections.rbegin(); it != sections.rend(); ++it) {
        if (!sameName(it->name, app)) continue;
        file.lines.erase(file.lines.begin() + static_cast<std::ptrdiff_t>(it->header),
                         file.lines.begin() + static_cast<std::ptrdiff_t>(it->end));
        changed = true;
    }
    return changed;
}

bool applyEdit(ProfileFile& file, LPCWSTR appName, LPCWSTR keyName, LPCWSTR value) {
    std::wstring app = trim(appName);
    if (!keyName) return deleteSection(file, app);
    std::wstring key = trim(keyName);
    if (!value) return deleteKey(file, app, key);
    return setValue(file, app, key, value);
}

// The folder must exist and the file, when there, must be a writable file.
DWORD checkWritable(const std::string& hostPath) {
    win32::host::FileStat folder;
    if (!win32::host::statPath(win32::host::parentOf(hostPath), folder) || !folder.isDirectory)
        return ERROR_PATH_NOT_FOUND;
    win32::host::FileStat target;
    if (!win32::host::statPath(hostPath, target)) return ERROR_SUCCESS;
    if (target.isDirectory || target.readOnly) return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

DWORD writeProfile(const std::string& hostPath, LPCWSTR appName, LPCWSTR keyName,
                   LPCWSTR value) {
    DWORD result = checkWritable(hostPath);
    if (result != ERROR_SUCCESS) return result;
    win32::HostFileLock lock;
    result = lock.lock(win32::host::parentOf(hostPath), true);
    if (result != ERROR_SUCCESS) return result;
    std::string bytes;
    bool exists = false;
    result = win32::readHostFile(hostPath, bytes, exists);
    if (result != ERROR_SUCCESS) return result;
    ProfileFile file = parseFile(bytes);
    if (!applyEdit(file, appName, keyName, value)) return ERROR_SUCCESS;
    return win32::writeHostFileAtomically(hostPath, serialiseFile(file), kNewProfileMode);
}

}  // namespace

DWORD GetPrivateProfileStringW(LPCWSTR appName, LPCWSTR keyName, LPCWSTR defaultValue,
                               LPWSTR returnedString, DWORD size, LPCWSTR fileName) {
    if (!returnedString || size == 0) return 0;
    ProfileFile file;
    bool loaded = loadProfile(fileName, file);
    if (!appName) {
        if (!loaded) return copyList({}, returnedString, size);
        SetLastError(ERROR_SUCCESS);
        return copyList(sectionNames(file), returnedString, size);
    }
    if (!keyName) {
        auto keys = loaded ? lookUpKeys(file, appName) : std::nullopt;
        if (keys) return copyList(*keys, returnedString, size);
    } else {
        auto value = loaded ? lookUpValue(file, appName, keyName) : std::nullopt;
        if (value) return copyText(*value, returnedString, size);
    }
    return copyText(defaultText(defaultValue), returnedString, size);
}

BOOL WritePrivateProfileStringW(LPCWSTR appName, LPCWSTR keyName, LPCWSTR value,
                                LPCWSTR fileName) {
    if (!appName && !keyName && !value) return TRUE;
    if (!appName || !canBeWritten(appName, keyName, value))
        return win32::failWith(ERROR_INVALID_PARAMETER);
    std::string hostPath;
    if (!win32::host::translatePath(fileName, hostPath)) return FALSE;
    DWORD result = writeProfile(hostPath, appName, keyName, value);
    if (result != ERROR_SUCCESS) return win32::failWith(result);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
