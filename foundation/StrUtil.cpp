#include "foundation/StrUtil.h"

#include <boost/uuid/uuid.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <cerrno>
#include <cwchar>
#include <cwctype>
#include <locale>
#include <new>
#include <sstream>
#include <utility>

#include "platform/boundsafe/Boundsafe.h"
#include "platform/win32/Random.h"
#include "platform/win32/Text.h"

namespace {

// Asks the converter for the size (NUL included), converts into a zeroed buffer of that
// size and keeps the text up to the NUL. convert(input, output, outputSize) follows the
// Win32 conversion calls.
template <typename Out, typename In, typename Convert>
Out convertText(const In& text, Convert convert) {
    if (text.empty()) return Out();
    try {
        int needed = convert(text.c_str(), nullptr, 0);
        if (needed <= 0) return Out();
        std::basic_string<typename Out::value_type> buffer(static_cast<size_t>(needed), 0);
        if (convert(text.c_str(), &buffer[0], needed) <= 0) return Out();
        return Out(buffer.c_str());
    } catch (const std::bad_alloc&) {
        return Out();
    }
}

std::wstring narrowToWide(UINT codePage, const std::string& text) {
    return convertText<std::wstring>(text, [codePage](const char* in, wchar_t* out, int size) {
        return MultiByteToWideChar(codePage, 0, in, -1, out, size);
    });
}

std::string wideToNarrow(UINT codePage, const std::wstring& text) {
    return convertText<std::string>(text, [codePage](const wchar_t* in, char* out, int size) {
        return WideCharToMultiByte(codePage, 0, in, -1, out, size, nullptr, nullptr);
    });
}

constexpr size_t kFirstFormatSize = 1024;
constexpr size_t kMaxFormatSize = size_t(1) << 20;

template <typename Char>
using BoundedFormatter = int (*)(Char*, size_t, size_t, const Char*, va_list);

// Formats into a buffer that doubles while the text is cut, up to kMaxFormatSize; an
// encoding error or a text that never fits gives an empty result.
template <typename Char>
std::basic_string<Char> formatGrowing(BoundedFormatter<Char> formatter, const Char* format,
                                      va_list args) {
    if (!format) return {};
    try {
        std::basic_string<Char> buffer;
        for (size_t size = kFirstFormatSize; size <= kMaxFormatSize; size *= 2) {
            buffer.assign(size, 0);
            va_list attempt;
            va_copy(attempt, args);
            int written = formatter(&buffer[0], size, BOUNDSAFE_TRUNCATE, format, attempt);
            va_end(attempt);
            if (written >= 0) return buffer.substr(0, static_cast<size_t>(written));
            if (errno == EILSEQ) return {};
        }
    } catch (const std::bad_alloc&) {
    }
    return {};
}

template <typename Text>
void splitInto(const Text& text, std::vector<Text>& list, const Text& separator) {
    if (separator.empty()) {
        list.push_back(text);
        return;
    }
    size_t start = 0;
    for (size_t found; (found = text.find(separator, start)) != Text::npos;
         start = found + separator.size())
        list.push_back(text.substr(start, found - start));
    list.push_back(text.substr(start));
}

std::wstring mapAscii(std::wstring text, wchar_t first, wchar_t last, int shift) {
    for (wchar_t& c : text)
        if (c >= first && c <= last) c = static_cast<wchar_t>(c + shift);
    return text;
}

const std::wstring kDigits = L"0123456789";
const std::wstring kLetters = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::wstring kSigns = L"-+.!@#$^&*";

// Draws from the kernel's random source; false when it fails.
bool draw(unsigned int& value) { return rand_s(&value) == 0; }

bool pick(const std::wstring& alphabet, wchar_t& out) {
    unsigned int r;
    if (!draw(r)) return false;
    out = alphabet[r % alphabet.size()];
    return true;
}

template <typename T>
bool readNumber(const std::wstring& text, T& value) {
    std::wistringstream stream(text);
    stream.imbue(std::locale::classic());
    T parsed;
    if (!(stream >> parsed)) return false;
    value = parsed;
    return true;
}

bool hasMinus(const std::wstring& text) {
    size_t first = text.find_first_not_of(L" \t\r\n\f\v");
    return first != std::wstring::npos && text[first] == L'-';
}

}  // namespace

std::wstring ansiToWide(const std::string& text) { return narrowToWide(CP_ACP, text); }
std::string wideToAnsi(const std::wstring& text) { return wideToNarrow(CP_ACP, text); }
std::wstring utf8ToWide(const std::string& text) { return narrowToWide(CP_UTF8, text); }
std::string wideToUtf8(const std::wstring& text) { return wideToNarrow(CP_UTF8, text); }

std::wstring replaceAll(const std::wstring& text, const std::wstring& search,
                        const std::wstring& replacement) {
    if (search.empty()) return text;
    std::wstring out;
    size_t start = 0;
    for (size_t found; (found = text.find(search, start)) != std::wstring::npos;
         start = found + search.size()) {
        out.append(text, start, found - start);
        out += replacement;
    }
    out.append(text, start, std::wstring::npos);
    return out;
}

std::wstring removePrefix(const std::wstring& text, const std::wstring& prefix) {
    if (text.empty() || prefix.empty() || text.compare(0, prefix.size(), prefix) != 0) return text;
    return text.substr(prefix.size());
}

std::wstring removeSuffix(const std::wstring& text, const std::wstring& suffix) {
    if (text.empty() || suffix.empty() || text.size() < suffix.size() ||
        text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0)
        return text;
    return text.substr(0, text.size() - suffix.size());
}

std::string formatStringV(const char* format, va_list args) {
    return formatGrowing<char>(vsnprintf_s, format, args);
}

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatStringV(format, args);
    va_end(args);
    return text;
}

std::wstring formatWStringV(const wchar_t* format, va_list args) {
    return formatGrowing<wchar_t>(vswprintf_s, format, args);
}

std::wstring formatWString(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    std::wstring text = formatWStringV(format, args);
    va_end(args);
    return text;
}

std::wstring toLowerAscii(const std::wstring& text) { return mapAscii(text, L'A', L'Z', 'a' - 'A'); }
std::wstring toUpperAscii(const std::wstring& text) { return mapAscii(text, L'a', L'z', 'A' - 'a'); }

void splitString(const std::wstring& text, std::vector<std::wstring>& list,
                 const std::wstring& separator) {
    splitInto(text, list, separator);
}

std::wstring newUuidString() {
    boost::uuids::uuid id;
    if (!win32::randomBytes(id.data, sizeof id.data)) return {};
    id.data[6] = static_cast<uint8_t>((id.data[6] & 0x0F) | 0x40);  // version 4
    id.data[8] = static_cast<uint8_t>((id.data[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return boost::uuids::to_wstring(id);
}

std::wstring generateAccessCode() {
    const std::wstring* alphabets[] = {&kDigits, &kLetters, &kSigns};
    std::wstring code(8, L' ');
    unsigned int r;
    for (size_t i = 0; i < 3; ++i)
        if (!pick(*alphabets[i], code[i])) return {};
    for (size_t i = 3; i < code.size(); ++i)
        if (!draw(r) || !pick(*alphabets[r % 3], code[i])) return {};
    for (int pass = 0; pass < 50; ++pass) {
        for (size_t i = 0; i < code.size(); ++i) {
            if (!draw(r)) return {};
            std::swap(code[i], code[r & 7]);
        }
    }
    return code;
}

std::wstring trimmed(const std::wstring& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::iswspace(text[begin])) ++begin;
    while (end > begin && std::iswspace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::wstring formatFileSize(int64_t size) {
    if (size < 0) return L"- -";
    if (size < 1024) return formatWString(L"%lld B", static_cast<long long>(size));
    struct Unit {
        int64_t below;
        float scale;
        const wchar_t* name;
    };
    static const Unit units[] = {
        {int64_t(1) << 20, 0x1p-10f, L" KB"},
        {int64_t(1) << 30, 0x1p-20f, L" MB"},
        {int64_t(1) << 40, 0x1p-30f, L" GB"},
    };
    const Unit terabytes = {0, 0x1p-40f, L" TB"};
    const Unit* unit = &terabytes;
    for (const Unit& candidate : units) {
        if (size < candidate.below) {
            unit = &candidate;
            break;
        }
    }
    // Single precision on purpose: the shown figures follow a float division.
    float value = static_cast<float>(size) * unit->scale;
    return formatWString(L"%0.2f%s", static_cast<double>(value), unit->name);
}

std::wstring toWString(int value) { return std::to_wstring(value); }
std::wstring toWString(unsigned int value) { return std::to_wstring(value); }
std::wstring toWString(long value) { return std::to_wstring(value); }
std::wstring toWString(unsigned long value) { return std::to_wstring(value); }
std::wstring toWString(long long value) { return std::to_wstring(value); }
std::wstring toWString(unsigned long long value) { return std::to_wstring(value); }
std::wstring toWString(bool value) { return value ? L"1" : L"0"; }
std::wstring toWString(const std::wstring& value) { return value; }
std::wstring toWString(const wchar_t* value) { return value ? value : L""; }

bool fromWString(const std::wstring& text, int& value) { return readNumber(text, value); }
bool fromWString(const std::wstring& text, long& value) { return readNumber(text, value); }
bool fromWString(const std::wstring& text, long long& value) { return readNumber(text, value); }

bool fromWString(const std::wstring& text, unsigned int& value) {
    // The stream would wrap "-1" round to the largest value.
    return !hasMinus(text) && readNumber(text, value);
}

bool fromWString(const std::wstring& text, bool& value) {
    long long number;
    if (!readNumber(text, number) || (number != 0 && number != 1)) return false;
    value = number == 1;
    return true;
}

bool fromWString(const std::wstring& text, std::wstring& value) {
    value = text;
    return true;
}

int64_t wstringToInt64(const std::wstring& text) {
    return static_cast<int64_t>(std::wcstoll(text.c_str(), nullptr, 10));
}
