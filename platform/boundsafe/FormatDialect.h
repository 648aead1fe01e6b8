#pragma once
// The one translation from the Windows printf dialect to the C library's. Every bounded
// formatter of this library passes its format through it, so callers write formats (and
// ship message texts) as on Windows:
//   "%I64d", "%I64u", "%I64x" -> 64-bit ("ll"); "%I32d" -> 32-bit; "%Id" -> size_t ("z");
//   "%ws", "%wc" -> wide argument;
//   wide format:   "%s" "%c" take WIDE arguments, "%S" "%C" "%hs" "%hc" narrow ones,
//                  "%ls" "%lc" wide (the C library reads a bare "%s" as narrow here);
//   narrow format: "%s" "%c" narrow, "%S" "%C" "%ls" "%lc" wide.
// Everything else (flags, width, precision, "*", "%%") is copied unchanged. Thread-safe.
#include <string>

namespace boundsafe {

std::string toLibcFormat(const char* format);
std::wstring toLibcFormat(const wchar_t* format);

}  // namespace boundsafe
