#pragma once
// The rules a share link's settings must meet before the cloud stores them, and the
// address a link is reached at. Pure functions; thread-safe.
#include <cstdint>
#include <string>
#include <vector>

namespace tomrel::cloud {

constexpr size_t kMinTypedCodeLength = 6;
constexpr size_t kMaxTypedCodeLength = 32;
constexpr size_t kGeneratedCodeLength = 8;

// "previewer", "viewer", "uploader", "uploadAndView"; the upload roles not on a file.
bool isLinkRole(const std::string& role, bool forFile);
// Empty, [0-9A-Za-z] of kMinTypedCodeLength..kMaxTypedCodeLength, or the generated form
// (kGeneratedCodeLength characters of digits, letters and "-+.!@#$^&*").
bool isValidAccessCode(const std::string& code);
// The one recipient of a dynamic code: exactly one address, trimmed, valid; false otherwise.
bool singleMailAddress(const std::vector<std::string>& emails, std::string& address);
// Normalises a validity (-1 or 0 = none, kept as 0) and checks it against `now` (FILETIME
// units): no other negative value, start not after end, an end not already past.
bool normaliseValidity(int64_t& effectiveAt, int64_t& expireAt, int64_t now);
// The server address before its first "/api", then "/p/" and the code.
std::string linkAddress(const std::string& serverAddress, const std::string& code);
// The code of a link address: the text after its first "/p/"; empty when there is none.
std::string linkCodeOf(const std::string& address);
// CloudStore::now() (ms since 1970) in FILETIME units, as link times are kept.
int64_t fileTimeOfMs(int64_t ms);

}  // namespace tomrel::cloud
