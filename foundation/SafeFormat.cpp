#include "foundation/SafeFormat.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <vector>

#include "foundation/StrUtil.h"

namespace orvane {

FormatArg::FormatArg(const wchar_t* value) : kind_(Kind::Text), text_(value ? value : L"(null)") {}

FormatArg::FormatArg(const char* value)
    : kind_(Kind::Text), text_(value ? utf8ToWide(value) : L"(null)") {}

FormatArg::FormatArg(const std::string& value) : kind_(Kind::Text), text_(utf8ToWide(value)) {}

namespace {

enum class Length { None, Char, Short, Other };

// One conversion as written: "%" flags width precision length conversion.
struct Spec {
    std::wstring flags;  // of "-+ #0"
    bool widthFromArg = false;
    long long width = -1;
    bool precisionFromArg = false;
    long long precision = -1;
    Length length = Length::None;
    wchar_t conversion = 0;
    long long room = INT_MAX / 8;  // characters the result can still take
    size_t end = 0;  // index just after the conversion (or where reading stopped)
};

// No number formats to more characters than this beyond its precision.
constexpr long long kNumberDigits = 1100;

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

long long readNumber(const std::wstring& format, size_t& pos) {
    long long value = 0;
    while (pos < format.size() && isDigit(format[pos])) {
        if (value < INT_MAX) value = value * 10 + (format[pos] - L'0');
        ++pos;
    }
    return value;
}

void readLength(const std::wstring& format, size_t& pos, Spec& spec) {
    auto at = [&](size_t i) { return pos + i < format.size() ? format[pos + i] : L'\0'; };
    switch (at(0)) {
        case L'h':
            spec.length = at(1) == L'h' ? Length::Char : Length::Short;
            pos += spec.length == Length::Char ? 2 : 1;
            return;
        case L'l':
            spec.length = Length::Other;
            pos += at(1) == L'l' ? 2 : 1;
            return;
        case L'I':
            spec.length = Length::Other;
            if ((at(1) == L'6' && at(2) == L'4') || (at(1) == L'3' && at(2) == L'2'))
                pos += 3;
            else
                pos += 1;
            return;
        case L'L': case L'q': case L'j': case L'z': case L't': case L'w':
            spec.length = Length::Other;
            pos += 1;
            return;
        default:
            return;
    }
}

// Reads the conversion that starts after the "%" at start; false when it is malformed.
bool parseSpec(const std::wstring& format, size_t start, Spec& spec) {
    size_t pos = start;
    while (pos < format.size() && format[pos] && std::wcschr(L"-+ #0", format[pos])) {
        if (spec.flags.find(format[pos]) == std::wstring::npos) spec.flags += format[pos];
        ++pos;
    }
    if (pos < format.size() && format[pos] == L'*') {
        spec.widthFromArg = true;
        ++pos;
    } else if (pos < format.size() && isDigit(format[pos])) {
        spec.width = readNumber(format, pos);
    }
    if (pos < format.size() && format[pos] == L'.') {
        ++pos;
        if (pos < format.size() && format[pos] == L'*') {
            spec.precisionFromArg = true;
            ++pos;
        } else {
            spec.precision = readNumber(format, pos);
        }
    }
    readLength(format, pos, spec);
    spec.end = pos;
    if (pos >= format.size()) return false;
    static const wchar_t kConversions[] = L"diuoxXpfFeEgGaAcCsSn";
    if (!std::wcschr(kConversions, format[pos])) return false;
    spec.conversion = format[pos];
    spec.end = pos + 1;
    return true;
}

bool isIntegral(const FormatArg& arg) {
    return arg.kind() == FormatArg::Kind::Signed || arg.kind() == FormatArg::Kind::Unsigned ||
           arg.kind() == FormatArg::Kind::Character;
}

bool hasFlag(const Spec& spec, wchar_t flag) { return spec.flags.find(flag) != std::wstring::npos; }

// Runs the C library's formatter on one value whose type matches the conversion exactly.
template <class T>
std::wstring libcFormat(const Spec& spec, const wchar_t* length, wchar_t conversion, T value) {
    std::wstring format = L"%" + spec.flags;
    // Padding past the room would be cut anyway.
    long long width = std::min(spec.width, spec.room + std::max(spec.precision, 0LL) + kNumberDigits);
    if (width >= 0) format += std::to_wstring(width);
    if (spec.precision >= 0) format += L"." + std::to_wstring(spec.precision);
    format += length;
    format += conversion;
    size_t size = static_cast<size_t>(std::max(width, 0LL) + std::max(spec.precision, 0LL)) + 512;
    for (int attempt = 0; attempt < 4; ++attempt, size *= 4) {
        std::vector<wchar_t> buffer(size);
        int written = std::swprintf(buffer.data(), buffer.size(), format.c_str(), value);
        if (written >= 0) return std::wstring(buffer.data(), static_cast<size_t>(written));
    }
    return std::wstring();
}

std::wstring padded(std::wstring body, const Spec& spec) {
    if (spec.width > 0 && body.size() < static_cast<size_t>(spec.width)) {
        // Fill beyond the room would be cut anyway.
        long long fillSize = std::min(spec.width - static_cast<long long>(body.size()), spec.room);
        std::wstring fill(static_cast<size_t>(fillSize), L' ');
        body = hasFlag(spec, L'-') ? body + fill : fill + body;
    }
    return body;
}

wchar_t toCharacter(unsigned long long code) {
    bool valid = code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
    return valid ? static_cast<wchar_t>(code) : L'\xFFFD';
}

// An argument in its own form, for a conversion it does not fit.
std::wstring naturalForm(const FormatArg& arg, const Spec& spec) {
    Spec plain;
    std::wstring body;
    switch (arg.kind()) {
        case FormatArg::Kind::Signed: body = libcFormat(plain, L"ll", L'd', arg.asSigned()); break;
        case FormatArg::Kind::Unsigned: body = libcFormat(plain, L"ll", L'u', arg.asUnsigned()); break;
        case FormatArg::Kind::Real: body = libcFormat(plain, L"", L'g', arg.asReal()); break;
        case FormatArg::Kind::Character: body.assign(1, toCharacter(arg.asUnsigned())); break;
        case FormatArg::Kind::Text: body = arg.text(); break;
    }
    return padded(body, spec);
}

unsigned long long bitsOf(unsigned long long value, int bits) {
    return bits >= 64 ? value : value & ((1ULL << bits) - 1);
}

std::wstring formatSigned(const FormatArg& arg, const Spec& spec) {
    if (arg.kind() == FormatArg::Kind::Unsigned && arg.asUnsigned() > static_cast<unsigned long long>(LLONG_MAX))
        return libcFormat(spec, L"ll", L'u', arg.asUnsigned());
    long long value = arg.kind() == FormatArg::Kind::Signed ? arg.asSigned()
                                                            : static_cast<long long>(arg.asUnsigned());
    if (spec.length == Length::Short) value = static_cast<short>(value);
    if (spec.length == Length::Char) value = static_cast<signed char>(value);
    return libcFormat(spec, L"ll", L'd', value);
}

std::wstring formatUnsigned(const FormatArg& arg, const Spec& spec) {
    unsigned long long value = arg.kind() == FormatArg::Kind::Signed
                                   ? bitsOf(static_cast<unsigned long long>(arg.asSigned()), arg.bits())
                                   : arg.asUnsigned();
    if (spec.length == Length::Short) value = static_cast<unsigned short>(value);
    if (spec.length == Length::Char) value = static_cast<unsigned char>(value);
    if (spec.conversion != L'p') return libcFormat(spec, L"ll", spec.conversion, value);
    // Pointers show as upper-case hex digits of the value's width, as on Windows.
    Spec hex = spec;
    hex.flags.clear();
    if (hasFlag(spec, L'-')) hex.flags = L"-";
    if (hex.precision < 0) hex.precision = arg.bits() / 4;
    return libcFormat(hex, L"ll", L'X', value);
}

class Formatter {
public:
    Formatter(const FormatArg* args, size_t count, size_t maxChars, FormatReport& report)
        : args_(args), count_(count), maxChars_(maxChars), report_(report) {}

    std::wstring run(const std::wstring& format) {
        size_t pos = 0;
        while (pos < format.size() && !full()) {
            size_t percent = format.find(L'%', pos);
            append(format.substr(pos, percent == std::wstring::npos ? std::wstring::npos : percent - pos));
            if (percent == std::wstring::npos) break;
            pos = conversion(format, percent);
        }
        return out_;
    }

private:
    bool full() const { return cut_; }

    void append(const std::wstring& text) {
        if (full()) return;
        out_ += text;
        if (out_.size() > maxChars_) {
            out_.resize(maxChars_);
            cut_ = report_.cut = true;
        }
    }

    const FormatArg* next() { return used_ < count_ ? &args_[used_++] : nullptr; }

    // A width or precision taken from an argument; false when there is none left.
    bool takeNumber(long long& value) {
        const FormatArg* arg = next();
        if (!arg) return false;
        value = 0;
        if (arg->kind() == FormatArg::Kind::Signed)
            value = arg->asSigned();
        else if (isIntegral(*arg))
            value = static_cast<long long>(std::min<unsigned long long>(arg->asUnsigned(), INT_MAX));
        else
            report_.mismatch = true;
        return true;
    }

    // Widths and precisions far beyond the room left could only produce text that gets cut,
    // so they shrink to a size that still yields the same first characters: a number's
    // digits never run longer than kNumberDigits, so rounding stays as written.
    void clamp(Spec& spec) const {
        long long room = static_cast<long long>(std::min<size_t>(maxChars_ - out_.size(), INT_MAX / 8));
        spec.room = room;
        if (spec.precision > room + kNumberDigits) spec.precision = room + kNumberDigits;
    }

    // Handles the conversion at percent and returns where the text goes on.
    size_t conversion(const std::wstring& format, size_t percent) {
        if (percent + 1 < format.size() && format[percent + 1] == L'%') {
            append(L"%");
            return percent + 2;
        }
        Spec spec;
        if (!parseSpec(format, percent + 1, spec)) {
            // Copied as written; the text goes on at the character that ended it.
            append(format.substr(percent, spec.end - percent));
            return spec.end;
        }
        std::wstring written = format.substr(percent, spec.end - percent);
        if (spec.conversion == L'n') {
            report_.mismatch = true;
            return spec.end;
        }
        if (spec.widthFromArg) {
            if (!takeNumber(spec.width)) return missing(written, spec.end);
            if (spec.width < 0) {
                spec.flags += L'-';
                spec.width = spec.width == LLONG_MIN ? LLONG_MAX : -spec.width;
            }
        }
        if (spec.precisionFromArg) {
            if (!takeNumber(spec.precision)) return missing(written, spec.end);
            if (spec.precision < 0) spec.precision = -1;
        }
        const FormatArg* arg = next();
        if (!arg) return missing(written, spec.end);
        clamp(spec);
        append(render(*arg, spec));
        return spec.end;
    }

    size_t missing(const std::wstring& written, size_t end) {
        report_.missing = true;
        append(written);
        return end;
    }

    std::wstring mismatch(const FormatArg& arg, const Spec& spec) {
        report_.mismatch = true;
        return naturalForm(arg, spec);
    }

    std::wstring render(const FormatArg& arg, const Spec& spec) {
        switch (spec.conversion) {
            case L'd': case L'i':
                return isIntegral(arg) ? formatSigned(arg, spec) : mismatch(arg, spec);
            case L'u': case L'o': case L'x': case L'X': case L'p':
                return isIntegral(arg) ? formatUnsigned(arg, spec) : mismatch(arg, spec);
            case L'c': case L'C':
                return isIntegral(arg) ? padded(std::wstring(1, characterOf(arg)), spec) : mismatch(arg, spec);
            case L's': case L'S':
                return formatText(arg, spec);
            default:
                return formatReal(arg, spec);
        }
    }

    static wchar_t characterOf(const FormatArg& arg) {
        return toCharacter(arg.kind() == FormatArg::Kind::Signed ? static_cast<unsigned long long>(arg.asSigned())
                                                                 : arg.asUnsigned());
    }

    std::wstring formatText(const FormatArg& arg, const Spec& spec) {
        if (arg.kind() == FormatArg::Kind::Character) return padded(std::wstring(1, characterOf(arg)), spec);
        if (arg.kind() != FormatArg::Kind::Text) return mismatch(arg, spec);
        std::wstring body = arg.text();
        if (spec.precision >= 0 && body.size() > static_cast<size_t>(spec.precision))
            body.resize(static_cast<size_t>(spec.precision));
        return padded(body, spec);
    }

    std::wstring formatReal(const FormatArg& arg, const Spec& spec) {
        double value;
        switch (arg.kind()) {
            case FormatArg::Kind::Real: value = arg.asReal(); break;
            case FormatArg::Kind::Signed: value = static_cast<double>(arg.asSigned()); break;
            case FormatArg::Kind::Unsigned: value = static_cast<double>(arg.asUnsigned()); break;
            default: return mismatch(arg, spec);
        }
        return libcFormat(spec, L"", spec.conversion, value);
    }

    const FormatArg* args_;
    size_t count_;
    size_t used_ = 0;
    size_t maxChars_;
    FormatReport& report_;
    bool cut_ = false;
    std::wstring out_;
};

}  // namespace

std::wstring safeFormatArgs(const std::wstring& format, std::initializer_list<FormatArg> args,
                            size_t maxChars, FormatReport* report) {
    FormatReport local;
    Formatter formatter(args.begin(), args.size(), maxChars, report ? *report : local);
    return formatter.run(format);
}

}  // namespace orvane
