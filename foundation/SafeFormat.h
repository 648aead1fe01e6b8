#pragma once
// Type-checked printf-style formatting for formats that come from outside the code, such
// as the message texts of the language files. Each argument travels with its type, so a
// format that does not match its arguments can never read past them or misread one:
//   - an argument whose type does not fit its conversion is shown in its own form (a
//     number as decimal text, a text as it is), padded to the conversion's width;
//   - a conversion without an argument is copied as written ("%s" stays "%s");
//   - "%n" writes nothing; unknown conversions are copied as written;
//   - extra arguments are ignored;
//   - the result is cut at maxChars characters.
// Formats follow the Windows dialect of the wide formatters: "%s", "%S", "%ls", "%hs",
// "%ws" all take a text, "%I64d", "%I32d", "%Id", "%lld" an integer; the length
// modifiers h and hh narrow an integer as printf does, the others take it whole.
// Narrow text arguments are read as UTF-8. Stateless and thread-safe; never throws except
// std::bad_alloc.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace orvane {

// One argument with its type. Built implicitly from the argument, so callers just write
// safeFormat(format, name, count).
class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Real, Character, Text };

    FormatArg(bool value) : FormatArg(static_cast<long long>(value), 1) {}
    FormatArg(char value) : kind_(Kind::Character), bits_(8), unsigned_(static_cast<unsigned char>(value)) {}
    FormatArg(wchar_t value) : kind_(Kind::Character), bits_(32), unsigned_(static_cast<uint32_t>(value)) {}
    FormatArg(signed char value) : FormatArg(static_cast<long long>(value), 8) {}
    FormatArg(short value) : FormatArg(static_cast<long long>(value), 16) {}
    FormatArg(int value) : FormatArg(static_cast<long long>(value), 32) {}
    FormatArg(long value) : FormatArg(static_cast<long long>(value), 8 * sizeof(long)) {}
    FormatArg(long long value) : FormatArg(value, 64) {}
    FormatArg(unsigned char value) : FormatArg(static_cast<unsigned long long>(value), 8) {}
    FormatArg(unsigned short value) : FormatArg(static_cast<unsigned long long>(value), 16) {}
    FormatArg(unsigned value) : FormatArg(static_cast<unsigned long long>(value), 32) {}
    FormatArg(unsigned long value) : FormatArg(static_cast<unsigned long long>(value), 8 * sizeof(long)) {}
    FormatArg(unsigned long long value) : FormatArg(value, 64) {}
    FormatArg(float value) : kind_(Kind::Real), real_(value) {}
    FormatArg(double value) : kind_(Kind::Real), real_(value) {}
    FormatArg(long double value) : kind_(Kind::Real), real_(static_cast<double>(value)) {}
    FormatArg(const wchar_t* value);  // null shows as "(null)"
    FormatArg(const std::wstring& value) : kind_(Kind::Text), text_(value) {}
    FormatArg(const char* value);  // UTF-8; null shows as "(null)"
    FormatArg(const std::string& value);  // UTF-8
    // Any other pointer would silently pass as a bool.
    template <class T>
    FormatArg(const T*) = delete;

    Kind kind() const { return kind_; }
    // Width in bits of the caller's integer type; an unsigned conversion of a negative
    // value shows it in this many bits, as printf would.
    int bits() const { return bits_; }
    long long asSigned() const { return signed_; }
    unsigned long long asUnsigned() const { return unsigned_; }
    double asReal() const { return real_; }
    const std::wstring& text() const { return text_; }

private:
    FormatArg(long long value, int bits) : kind_(Kind::Signed), bits_(bits), signed_(value) {}
    FormatArg(unsigned long long value, int bits) : kind_(Kind::Unsigned), bits_(bits), unsigned_(value) {}

    Kind kind_;
    int bits_ = 64;
    long long signed_ = 0;
    unsigned long long unsigned_ = 0;
    double real_ = 0;
    std::wstring text_;
};

// What went differently from a well-matched format; for logging and tests.
struct FormatReport {
    bool cut = false;        // the result reached maxChars and was cut
    bool mismatch = false;   // an argument did not fit its conversion
    bool missing = false;    // a conversion had no argument left
};

// The default limit: far above any message, low enough that no format can exhaust memory.
constexpr size_t kSafeFormatMaxChars = 1u << 20;

std::wstring safeFormatArgs(const std::wstring& format, std::initializer_list<FormatArg> args,
                            size_t maxChars = kSafeFormatMaxChars, FormatReport* report = nullptr);

template <class... Args>
std::wstring safeFormat(const std::wstring& format, const Args&... args) {
    return safeFormatArgs(format, {FormatArg(args)...});
}

// The same with a limit: the result holds at most maxChars characters.
template <class... Args>
std::wstring safeFormatCut(size_t maxChars, const std::wstring& format, const Args&... args) {
    return safeFormatArgs(format, {FormatArg(args)...}, maxChars);
}

}  // namespace orvane
