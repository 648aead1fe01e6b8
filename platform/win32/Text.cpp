#include "platform/win32/Text.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win32/LastError.h"
#include "platform/win32/Unicode.h"

namespace {

constexpr wchar_t kReplacement = 0xFFFD;
std::atomic<UINT> g_ansiOverride{0};

UINT configuredAnsiCodePage() {
    const char* value = std::getenv("ORVANE_ACP");
    if (!value || !*value) return CP_UTF8;
    char* end = nullptr;
    unsigned long cp = std::strtoul(value, &end, 10);
    // An unreadable setting names no code page; conversions through it then fail.
    return *end || cp == 0 || cp > 0xFFFF ? 0xFFFF : static_cast<UINT>(cp);
}

UINT resolve(UINT codePage) {
    switch (codePage) {
        case CP_ACP:
        case CP_OEMCP:
        case CP_MACCP:
        case CP_THREAD_ACP:
            return GetACP();
        default:
            return codePage;
    }
}

// iconv's name for a Windows code page; "CP<n>" covers the usual ones.
std::string iconvName(UINT codePage) {
    switch (codePage) {
        case 20127: return "ASCII";
        case 20932:
        case 51932: return "EUC-JP";
        case 20936: return "GB2312";
        case 51949: return "EUC-KR";
        case 54936: return "GB18030";
        case 10000: return "MACINTOSH";
        case 65000: return "UTF-7";
        default: break;
    }
    if (codePage >= 28591 && codePage <= 28606) return "ISO-8859-" + std::to_string(codePage - 28590);
    return "CP" + std::to_string(codePage);
}

// Owns one iconv descriptor; invalid when the code page is unknown.
class Converter {
public:
    Converter(const std::string& to, const std::string& from)
        : cd_(iconv_open(to.c_str(), from.c_str())) {}
    ~Converter() {
        if (valid()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as possible; on return, in/inLeft point at the first unconvertible
    // unit (errno EILSEQ or EINVAL) or are used up. Output is appended to out.
    template <typename Out>
    int step(const char*& in, size_t& inLeft, Out& out) {
        char buffer[1024];
        for (;;) {
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            size_t rc = in ? iconv(cd_, const_cast<char**>(&in), &inLeft, &outPtr, &outLeft)
                           : iconv(cd_, nullptr, nullptr, &outPtr, &outLeft);
            int err = rc == static_cast<size_t>(-1) ? errno : 0;
            append(out, buffer, outPtr);
            if (err != E2BIG) return err;
        }
    }

private:
    static void append(std::wstring& out, const char* begin, const char* end) {
        out.append(reinterpret_cast<const wchar_t*>(begin),
                   static_cast<size_t>(end - begin) / sizeof(wchar_t));
    }
    static void append(std::string& out, const char* begin, const char* end) {
        out.append(begin, end);
    }
    iconv_t cd_;
};

bool isScalar(wchar_t c) {
    auto u = static_cast<uint32_t>(c);
    return u < 0x110000 && (u < 0xD800 || u > 0xDFFF);
}

// Decodes bytes of a code page; valid turns false at the first bad sequence (which
// becomes U+FFFD). False when the code page is unknown.
bool decode(UINT codePage, const char* in, size_t length, std::wstring& out, bool& valid) {
    valid = true;
    if (codePage == CP_UTF8) {
        std::string bytes(in, length);
        valid = win32::isValidUtf8(bytes);
        out = win32::fromUtf8(bytes);
        return true;
    }
    Converter converter("WCHAR_T", iconvName(codePage));
    if (!converter.valid()) return false;
    while (length > 0 && converter.step(in, length, out) != 0) {
        valid = false;
        out += kReplacement;
        ++in, --length;
    }
    return true;
}

struct EncodeResult {
    bool valid = true;        // every character was a valid code point
    bool usedDefault = false; // some character took the default character
};

bool encode(UINT codePage, const wchar_t* in, size_t length, char defaultChar,
            std::string& out, EncodeResult& result) {
    if (codePage == CP_UTF8) {
        std::wstring text(in, length);
        for (wchar_t c : text)
            if (!isScalar(c)) result.valid = false;
        out = win32::toUtf8(text);
        return true;
    }
    Converter converter(iconvName(codePage), "WCHAR_T");
    if (!converter.valid()) return false;
    const char* bytes = reinterpret_cast<const char*>(in);
    size_t left = length * sizeof(wchar_t);
    while (left > 0 && converter.step(bytes, left, out) != 0) {
        result.usedDefault = true;
        out += defaultChar;
        bytes += sizeof(wchar_t), left -= sizeof(wchar_t);
    }
    const char* flush = nullptr;
    size_t none = 0;
    converter.step(flush, none, out);
    return true;
}

template <typename Char>
size_t inputLength(const Char* text, int length) {
    if (length >= 0) return static_cast<size_t>(length);
    size_t n = 0;
    while (text[n]) ++n;
    return n + 1;  // the NUL is converted and counted too
}

// Copies a converted text into the caller's buffer, or reports its size when the buffer
// size is 0.
template <typename Char, typename Text>
int deliver(const Text& text, Char* out, int outLength) {
    if (text.size() > static_cast<size_t>(0x7FFFFFFF)) return win32::failWith(ERROR_INVALID_PARAMETER);
    int size = static_cast<int>(text.size());
    if (outLength == 0) return size;
    if (size > outLength) return win32::failWith(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(out, text.data(), text.size() * sizeof(Char));
    return size;
}

bool badArguments(const void* in, int inLength, const void* out, int outLength) {
    return !in || inLength == 0 || inLength < -1 || outLength < 0 || (outLength > 0 && !out) ||
           (in == out && outLength > 0);
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByteStr, int multiByteLen,
                        LPWSTR wideStr, int wideLen) {
    if (badArguments(multiByteStr, multiByteLen, wideStr, wideLen))
        return win32::failWith(ERROR_INVALID_PARAMETER);
    codePage = resolve(codePage);
    DWORD allowed = codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS
                                        : MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS |
                                              MB_ERR_INVALID_CHARS;
    if ((flags & ~allowed) || (flags & (MB_PRECOMPOSED | MB_COMPOSITE)) == (MB_PRECOMPOSED | MB_COMPOSITE))
        return win32::failWith(ERROR_INVALID_FLAGS);
    std::wstring text;
    bool valid = true;
    if (!decode(codePage, multiByteStr, inputLength(multiByteStr, multiByteLen), text, valid))
        return win32::failWith(ERROR_INVALID_PARAMETER);
    if (!valid && (flags & MB_ERR_INVALID_CHARS)) return win32::failWith(ERROR_NO_UNICODE_TRANSLATION);
    return deliver(text, wideStr, wideLen);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wideStr, int wideLen,
                        LPSTR multiByteStr, int multiByteLen, LPCSTR defaultChar,
                        LPBOOL usedDefaultChar) {
    if (badArguments(wideStr, wideLen, multiByteStr, multiByteLen))
        return win32::failWith(ERROR_INVALID_PARAMETER);
    bool explicitUtf8 = codePage == CP_UTF8;
    codePage = resolve(codePage);
    if (explicitUtf8 && (defaultChar || usedDefaultChar)) return win32::failWith(ERROR_INVALID_PARAMETER);
    DWORD allowed = codePage == CP_UTF8 ? WC_ERR_INVALID_CHARS
                                        : WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR |
                                              WC_COMPOSITECHECK | WC_NO_BEST_FIT_CHARS;
    if (flags & ~allowed) return win32::failWith(ERROR_INVALID_FLAGS);
    std::string text;
    EncodeResult result;
    char fallback = defaultChar && *defaultChar ? *defaultChar : '?';
    if (!encode(codePage, wideStr, inputLength(wideStr, wideLen), fallback, text, result))
        return win32::failWith(ERROR_INVALID_PARAMETER);
    if (!result.valid && (flags & WC_ERR_INVALID_CHARS)) return win32::failWith(ERROR_NO_UNICODE_TRANSLATION);
    if (usedDefaultChar) *usedDefaultChar = result.usedDefault || !result.valid ? TRUE : FALSE;
    return deliver(text, multiByteStr, multiByteLen);
}

UINT GetACP() {
    UINT override = g_ansiOverride.load();
    return override ? override : configuredAnsiCodePage();
}

UINT GetOEMCP() { return GetACP(); }

namespace win32 {

void setAnsiCodePage(UINT codePage) { g_ansiOverride.store(codePage); }

}  // namespace win32
