#pragma once
// Pieces of SQL that listings build from a caller's request without letting its text into
// the statement: literal LIKE patterns, whitelisted sort orders and bounded pages.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/PageRecords.h"

namespace tomrel::cloud {

// "%keyword%" with the LIKE wildcards escaped by '\' (use ESCAPE '\'), so the keyword
// matches as typed.
std::string containsPattern(const std::string& keyword);

// One offered sort field (compared case-insensitively) and its SQL ("%s" is replaced by the
// direction).
struct SortField {
    const char* field;
    const char* columns;
};

// " ORDER BY ..." of the request's orders that are in the whitelist (others are skipped),
// `fallback` when none is, always ended by `tieBreaker` in the last direction so pages
// never overlap.
std::string orderClause(const PageParam& page, const std::vector<SortField>& whitelist,
                        const std::string& fallback, const std::string& tieBreaker);

// The LIMIT of a page: limit 0 or below asks for all, which is at most `maxRows`; larger
// limits are cut to `maxRows`.
int64_t boundedLimit(int64_t limit, int64_t maxRows);

}  // namespace tomrel::cloud
