/*
 * Converts between wide strings holding one code point per element and UTF-8 or UTF-16. Each
 * direction works one code point at a time and puts U+FFFD in place of what is not a Unicode
 * scalar value, so bad input yields text rather than an error. isValidUtf8 runs the same decoder
 * as fromUtf8 but looks at its flag instead of its output.
 */
#include "platform/win32/Unicode.h"

namespace win32 {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool isScalar(char32_t c) { return c < 0x110000 && (c < 0xD800 || c > 0xDFFF); }

// The lead byte tells the length and each further byte carries six bits: U+20AC takes the third
// branch and becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (!isScalar(c)) c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one code point at text[pos]; advances pos; returns U+FFFD on a bad sequence.
char32_t decodeUtf8(const std::string& text, size_t& pos, bool& valid) {
    // The caller must pass pos below text.size(). At least one byte is consumed per call, which is
    // what ends the callers' loops.
    unsigned char lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) return lead;
    int extra;
    char32_t c;
    char32_t min;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, min = 0x10000;
    } else {
        valid = false;
        return kReplacement;
    }
    for (int i = 0; i < extra; ++i) {
        // pos stays on the byte that broke the sequence, so it is decoded afresh: E2 82 41 gives
        // one U+FFFD and then the letter A.
        if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) {
            valid = false;
            return kReplacement;
        }
        c = (c << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
    // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80, and becomes one U+FFFD.
    if (c < min || !isScalar(c)) {
        valid = false;
        return kReplacement;
    }
    return c;
}
}  // namespace

std::string toUtf8(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) appendUtf8(out, static_cast<char32_t>(c));
    return out;
}

std::wstring fromUtf8(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    bool valid = true;
    for (size_t pos = 0; pos < text.size();) out += static_cast<wchar_t>(decodeUtf8(text, pos, valid));
    return out;
}

// The flag is needed because a correctly encoded U+FFFD is valid text and cannot be told from a
// replacement by its value. An empty string is valid.
bool isValidUtf8(const std::string& text) {
    bool valid = true;
    for (size_t pos = 0; pos < text.size() && valid;) decodeUtf8(text, pos, valid);
    return valid;
}

std::u16string toUtf16(const std::wstring& text) {
    std::u16string out;
    out.reserve(text.size());
    for (wchar_t w : text) {
        char32_t c = static_cast<char32_t>(w);
        if (!isScalar(c)) c = kReplacement;
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            // U+1F600 leaves 0xF600 here; its upper ten bits give D83D and its lower ten give
            // DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        }
    }
    return out;
}

std::wstring fromUtf16(const std::u16string& text) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate joins with the next unit just when that one is a low surrogate;
        // otherwise it falls to the next branch and is replaced alone.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        out += static_cast<wchar_t>(c);
    }
    return out;
}

}  // namespace win32
