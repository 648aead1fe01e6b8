/*
 * Implements size-checked copy, append, fill and format functions for narrow and wide text. The
 * string functions share templates, so both character types follow the same rules, and sizes count
 * elements rather than bytes. The variadic formatters hand their arguments to the va_list ones,
 * which clamp the limit, translate the format, switch the thread's locale and then call the C
 * library. Truncation and encoding errors both return -1, and errno tells them apart.
 */
#include "platform/boundsafe/Boundsafe.h"

#include <locale.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "platform/boundsafe/FormatDialect.h"

namespace {

template <typename Char>
size_t length(const Char* text) {
    size_t n = 0;
    while (text[n]) ++n;
    return n;
}

// Copies at most count characters and always adds a NUL on success. With destSize 4, "abc" fits,
// while "abcd" gives n = 4 and ERANGE, because no room is left for the NUL.
template <typename Char>
int copyText(Char* dest, size_t destSize, const Char* src, size_t count) {
    if (!dest || destSize == 0) return EINVAL;
    if (!src) {
        dest[0] = 0;
        return EINVAL;
    }
    // Stopping at count first means src needs no NUL when it holds at least count characters.
    size_t n = 0;
    while (n < count && src[n]) ++n;
    if (n >= destSize) {
        dest[0] = 0;
        return ERANGE;
    }
    std::memcpy(dest, src, n * sizeof(Char));
    dest[n] = 0;
    return 0;
}

// Finds the end of the text in dest, then copies into what remains. With destSize 6 and "abc"
// present, 3 elements remain: "de" fits, "def" gives ERANGE.
template <typename Char>
int appendText(Char* dest, size_t destSize, const Char* src) {
    if (!dest || destSize == 0) return EINVAL;
    size_t used = 0;
    while (used < destSize && dest[used]) ++used;
    // No NUL within destSize means dest holds no valid string to append to.
    if (used == destSize || !src) {
        dest[0] = 0;
        return EINVAL;
    }
    // On failure copyText empties only the tail, so dest[0] is cleared here to drop the earlier
    // text too.
    return copyText(dest + used, destSize - used, src, length(src)) == 0 ? 0 : (dest[0] = 0, ERANGE);
}

// Highest number of characters to write, excluding the NUL. For destSize 6, a count of 3 stays 3,
// while 6 or BOUNDSAFE_TRUNCATE becomes 5. destSize must not be 0, or the subtraction wraps;
// callers check that first.
size_t limitOf(size_t destSize, size_t count) {
    return count == BOUNDSAFE_TRUNCATE || count >= destSize ? destSize - 1 : count;
}

// Narrow arguments of wide formats and wide arguments of narrow ones convert as UTF-8,
// whatever the process locale; numbers keep the "C" locale. Switched per thread.
class Utf8Conversions {
public:
    Utf8Conversions() {
        // Created once and shared by all threads, so it is never freed. If creation fails it stays
        // null and the formatters run in the current locale.
        static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        previous_ = utf8 ? uselocale(utf8) : static_cast<locale_t>(0);
    }
    ~Utf8Conversions() {
        if (previous_) uselocale(previous_);
    }
    Utf8Conversions(const Utf8Conversions&) = delete;
    Utf8Conversions& operator=(const Utf8Conversions&) = delete;

private:
    locale_t previous_;
};

// Maps the C library's -1 to the errno contract of the header: EILSEQ stays, a cut
// becomes ERANGE.
int failed() {
    if (errno != EILSEQ) errno = ERANGE;
    return -1;
}

}  // namespace

extern "C" {

int memcpy_s(void* dest, size_t destSize, const void* src, size_t count) {
    // A zero count succeeds before any pointer is looked at, so null pointers are accepted then.
    if (count == 0) return 0;
    if (!dest) return EINVAL;
    if (!src) {
        std::memset(dest, 0, destSize);
        return EINVAL;
    }
    if (count > destSize) {
        std::memset(dest, 0, destSize);
        return ERANGE;
    }
    std::memcpy(dest, src, count);
    return 0;
}

int memmove_s(void* dest, size_t destSize, const void* src, size_t count) {
    if (count == 0) return 0;
    if (!dest || !src) return EINVAL;
    if (count > destSize) return ERANGE;
    std::memmove(dest, src, count);
    return 0;
}

int memset_s(void* dest, size_t destSize, int value, size_t count) {
    if (!dest) return EINVAL;
    int result = count > destSize ? ERANGE : 0;
    // Too large a count still fills the whole target before ERANGE is returned.
    if (count > destSize) count = destSize;
    // volatile so that clearing a secret is not optimised away
    volatile unsigned char* p = static_cast<volatile unsigned char*>(dest);
    for (size_t i = 0; i < count; ++i) p[i] = static_cast<unsigned char>(value);
    return result;
}

int strcpy_s(char* dest, size_t destSize, const char* src) {
    return copyText(dest, destSize, src, src ? length(src) : 0);
}
int wcscpy_s(wchar_t* dest, size_t destSize, const wchar_t* src) {
    return copyText(dest, destSize, src, src ? length(src) : 0);
}
// count limits how much of src is read, but the result must still fit: BOUNDSAFE_TRUNCATE here
// means the whole string or ERANGE, not a cut.
int strncpy_s(char* dest, size_t destSize, const char* src, size_t count) {
    return copyText(dest, destSize, src, count);
}
int wcsncpy_s(wchar_t* dest, size_t destSize, const wchar_t* src, size_t count) {
    return copyText(dest, destSize, src, count);
}
int strcat_s(char* dest, size_t destSize, const char* src) { return appendText(dest, destSize, src); }
int wcscat_s(wchar_t* dest, size_t destSize, const wchar_t* src) {
    return appendText(dest, destSize, src);
}

int vsnprintf_s(char* dest, size_t destSize, size_t count, const char* format, va_list args) {
    if (!dest || destSize == 0 || !format) return -1;
    size_t limit = limitOf(destSize, count);
    std::string libcFormat = boundsafe::toLibcFormat(format);
    Utf8Conversions conversions;
    errno = 0;
    // errno is cleared beforehand so that failed() cannot mistake an old EILSEQ for one from this
    // call.
    int needed = std::vsnprintf(dest, limit + 1, libcFormat.c_str(), args);
    if (needed < 0) {
        dest[0] = 0;
        return failed();
    }
    // needed is the full untruncated length. "hello world" into 6 bytes gives 11 against a limit
    // of 5, so the result is -1 while dest keeps "hello".
    return static_cast<size_t>(needed) > limit ? failed() : needed;
}

int snprintf_s(char* dest, size_t destSize, size_t count, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int result = vsnprintf_s(dest, destSize, count, format, args);
    va_end(args);
    return result;
}

int vswprintf_s(wchar_t* dest, size_t destSize, size_t count, const wchar_t* format,
                va_list args) {
    if (!dest || destSize == 0 || !format) return -1;
    size_t limit = limitOf(destSize, count);
    std::wstring libcFormat = boundsafe::toLibcFormat(format);
    Utf8Conversions conversions;
    // vswprintf gives -1 both for "does not fit" and for an encoding error; only the
    // latter sets errno.
    errno = 0;
    int written = std::vswprintf(dest, limit + 1, libcFormat.c_str(), args);
    if (written < 0) {
        // Guarantees a NUL inside the buffer after a failure, where vswprintf reports no usable
        // length.
        dest[limit] = 0;
        return failed();
    }
    return written;
}

int swprintf_s(wchar_t* dest, size_t destSize, size_t count, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    int result = vswprintf_s(dest, destSize, count, format, args);
    va_end(args);
    return result;
}

}  // extern "C"
