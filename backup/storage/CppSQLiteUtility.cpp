/*
 * Prepares text for SQL, as a quoted literal or as part of a LIKE pattern, and turns pattern text
 * back, using plain substring replacements. The wide overloads convert to UTF-8 and call the
 * narrow ones, so each rule exists once.
 */
#include "backup/storage/CppSQLiteUtility.h"

#include <utility>

#include "foundation/StrUtil.h"

namespace {

using Replacement = std::pair<const char*, const char*>;

// The LIKE metacharacters of SQLite and of the patterns the node databases build.
const Replacement kLikeEscapes[] = {
    {"%", "/%"}, {"[", "/["}, {"]", "/]"}, {"^", "/^"}, {"_", "/_"},
    {"&", "/&"}, {"(", "/("}, {")", "/)"}, {"'", "''"},
};

const Replacement kLikeUnescapes[] = {
    {"/%", "%"}, {"/[", "["}, {"/]", "]"}, {"/^", "^"}, {"/_", "_"},
    {"/&", "&"}, {"/(", "("}, {"/)", ")"}, {"''", "'"},
};

// The search goes on behind the inserted text, so a replacement that contains its own search text
// still ends: "a'b" becomes "a''b" and the next find starts at "b". The search text must not be
// empty.
std::string replaceEvery(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

// Each step works on the result of the step before. "/" is not itself a search text of
// kLikeEscapes, so an inserted one is not escaped again: "50%_" becomes "50/%/_".
template <size_t N>
std::string applyInOrder(std::string text, const Replacement (&steps)[N]) {
    for (const Replacement& step : steps) {
        text = replaceEvery(std::move(text), step.first, step.second);
    }
    return text;
}

}  // namespace

std::string CppSQLiteUtility::formatSqlStr(const std::string& text) {
    return replaceEvery(text, "'", "''");
}

std::string CppSQLiteUtility::formatSqlStr(const std::wstring& text) {
    return formatSqlStr(wideToUtf8(text));
}

std::string CppSQLiteUtility::formaSqlLikeStr(const std::string& text) {
    return applyInOrder(text, kLikeEscapes);
}

std::string CppSQLiteUtility::formaSqlLikeStr(const std::wstring& text) {
    return formaSqlLikeStr(wideToUtf8(text));
}

std::string CppSQLiteUtility::unformaSqlLikeStr(const std::string& text) {
    return applyInOrder(text, kLikeUnescapes);
}

std::string CppSQLiteUtility::unformaSqlLikeStr(const std::wstring& text) {
    return unformaSqlLikeStr(wideToUtf8(text));
}
