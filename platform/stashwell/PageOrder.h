#pragma once
// Sorting and paging of listings the cache holds in memory. Sort fields outside a listing's
// whitelist are skipped; a direction of "desc" in any case sorts downwards, anything else
// upwards; ties keep the order the rows came in, so pages never overlap.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/PageRecords.h"

namespace stashwell {

constexpr int kBadPage = -1000;  // a negative offset or limit

// Three-way comparison of one field of two rows.
template <typename Row>
struct SortField {
    const char* name;
    int (*compare)(const Row& a, const Row& b);
};

// Case-insensitive for ASCII letters; other bytes compare as they are.
int compareText(const std::string& a, const std::string& b);
// True when `text` contains `keyword` (ASCII case-insensitive); an empty keyword matches.
bool containsText(const std::string& text, const std::string& keyword);

template <typename T>
int compareValues(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

bool isDescending(const std::string& direction);

// Sorts `rows` by the page's orders and leaves the page's rows in `out`: `limit` rows from
// `offset`, every row from `offset` when the limit is 0. total = all rows.
template <typename Row, typename Out>
int orderedPage(std::vector<Row> rows, const PageParam& page,
                const std::vector<SortField<Row>>& fields, Out& out, int64_t& total) {
    out.clear();
    if (page.offset < 0 || page.limit < 0) {
        return kBadPage;
    }
    struct Key {
        int (*compare)(const Row&, const Row&);
        bool descending;
    };
    std::vector<Key> keys;
    for (const OrderParam& order : page.orders) {
        for (const SortField<Row>& field : fields) {
            if (order.field == field.name) {
                keys.push_back(Key{field.compare, isDescending(order.direction)});
            }
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        for (const Key& key : keys) {
            const int order = key.compare(a, b);
            if (order != 0) {
                return key.descending ? order > 0 : order < 0;
            }
        }
        return false;
    });
    total = static_cast<int64_t>(rows.size());
    const size_t begin = static_cast<size_t>(std::min<int64_t>(page.offset, total));
    const size_t end = page.limit == 0
                           ? rows.size()
                           : std::min(rows.size(), begin + static_cast<size_t>(page.limit));
    out.assign(rows.begin() + begin, rows.begin() + end);
    return 0;
}

}  // namespace stashwell
