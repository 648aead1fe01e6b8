/*
 * Builds the variable pieces of listing queries. Caller text reaches the SQL only as an escaped
 * pattern meant for binding; sort fields merely select among whitelisted columns, and directions
 * reduce to two fixed words.
 */
#include "platform/tomrel/cloud/QueryParts.h"

#include <cctype>

namespace tomrel::cloud {
namespace {

bool equalsIgnoreCase(const std::string& a, const char* b) {
    size_t length = 0;
    for (; b[length] != '\0'; ++length) {
        if (length >= a.size() || std::tolower(static_cast<unsigned char>(a[length])) !=
                                      std::tolower(static_cast<unsigned char>(b[length]))) {
            return false;
        }
    }
    return length == a.size();
}

// The search resumes at the replaced spot. It ends because neither "ASC" nor "DESC" contains "%s".
std::string withDirection(std::string text, const char* direction) {
    for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at)) {
        text.replace(at, 2, direction);
    }
    return text;
}

}  // namespace

std::string containsPattern(const std::string& keyword) {
    std::string pattern = "%";
    for (char c : keyword) {
        // The backslash itself is escaped too, or a typed one would swallow the next character:
        // 50%_a becomes %50\%\_a%.
        if (c == '%' || c == '_' || c == '\\') {
            pattern += '\\';
        }
        pattern += c;
    }
    return pattern + "%";
}

std::string orderClause(const PageParam& page, const std::vector<SortField>& whitelist,
                        const std::string& fallback, const std::string& tieBreaker) {
    std::string clause;
    const char* direction = "ASC";
    for (const OrderParam& order : page.orders) {
        for (const SortField& entry : whitelist) {
            if (!equalsIgnoreCase(order.field, entry.field)) {
                continue;
            }
            direction = equalsIgnoreCase(order.direction, "desc") ? "DESC" : "ASC";
            clause += clause.empty() ? " ORDER BY " : ", ";
            clause += withDirection(entry.columns, direction);
            break;
        }
    }
    if (clause.empty()) {
        clause = " ORDER BY " + fallback;
    }
    // With tie-breaker "id", a single match on "size %s" sorted desc gives " ORDER BY size DESC,
    // id DESC"; with no match the tie-breaker runs ASC after the fallback.
    return clause + ", " + tieBreaker + " " + direction;
}

int64_t boundedLimit(int64_t limit, int64_t maxRows) {
    return limit <= 0 || limit > maxRows ? maxRows : limit;
}

}  // namespace tomrel::cloud
