#include "platform/boundsafe/FormatDialect.h"

namespace boundsafe {

namespace {

template <typename Char>
bool isOneOf(Char c, const char* set) {
    for (; *set; ++set)
        if (c == static_cast<Char>(*set)) return true;
    return false;
}

template <typename Char>
bool startsWith(const Char* text, const char* word) {
    for (; *word; ++word, ++text)
        if (*text != static_cast<Char>(*word)) return false;
    return true;
}

// Size class of a string or character argument as Windows reads it.
enum class Width { Default, Narrow, Wide };

// Reads a length modifier at p (advancing it); returns the C library's spelling of it for
// numeric conversions and, through width, what it means for "s"/"c".
template <typename Char>
std::basic_string<Char> readModifier(const Char*& p, Width& width) {
    width = Width::Default;
    if (startsWith(p, "I64")) return p += 3, std::basic_string<Char>(2, Char('l'));
    if (startsWith(p, "I32")) return p += 3, std::basic_string<Char>();
    if (*p == Char('I')) return ++p, std::basic_string<Char>(1, Char('z'));
    if (*p == Char('w')) return ++p, width = Width::Wide, std::basic_string<Char>(1, Char('l'));
    std::basic_string<Char> modifier;
    while (isOneOf(*p, "hlLjztq")) modifier += *p++;
    if (modifier == std::basic_string<Char>(1, Char('h'))) width = Width::Narrow;
    if (modifier == std::basic_string<Char>(1, Char('l'))) width = Width::Wide;
    return modifier;
}

// Spelling of a string/character conversion for the C library, whose bare "s"/"c" is
// narrow in both printf families and whose "ls"/"lc" is wide.
template <typename Char>
std::basic_string<Char> stringConversion(Char conversion, Width width, bool wideFormat) {
    bool upper = conversion == Char('S') || conversion == Char('C');
    Char lower = upper ? static_cast<Char>(conversion - 'A' + 'a') : conversion;
    bool wideArgument = width == Width::Wide ||
                        (width == Width::Default && (wideFormat ? !upper : upper));
    std::basic_string<Char> out;
    if (wideArgument) out += Char('l');
    out += lower;
    return out;
}

template <typename Char>
std::basic_string<Char> translate(const Char* format, bool wideFormat) {
    std::basic_string<Char> out;
    if (!format) return out;
    for (const Char* p = format; *p;) {
        if (*p != Char('%')) {
            out += *p++;
            continue;
        }
        out += *p++;
        if (*p == Char('%')) {
            out += *p++;
            continue;
        }
        while (isOneOf(*p, "-+ #0'") || (*p >= Char('0') && *p <= Char('9')) ||
               isOneOf(*p, ".*$"))
            out += *p++;
        Width width;
        std::basic_string<Char> modifier = readModifier(p, width);
        if (!*p) {
            out += modifier;
            break;
        }
        if (isOneOf(*p, "sScC"))
            out += stringConversion(*p, width, wideFormat);
        else
            out += modifier + *p;
        ++p;
    }
    return out;
}

}  // namespace

std::string toLibcFormat(const char* format) { return translate(format, false); }
std::wstring toLibcFormat(const wchar_t* format) { return translate(format, true); }

}  // namespace boundsafe
