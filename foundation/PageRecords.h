#pragma once
// The paging part of every list request handed to the service managers. Plain values:
// copy freely, no thread affinity. Texts are UTF-8.
#include <cstdint>
#include <list>
#include <string>

// One sort key. Callers put other fields in ("modifiedAt") and either case of direction
// ("ASC", "asc"); the server reads them as given.
struct OrderParam {
    std::string field = "name";
    std::string direction = "ASC";
};

// One page of a listing: `limit` rows from `offset`, sorted by `orders` in turn (server
// order when empty). The last two members are the library's own; callers leave them be.
struct PageParam {
    int64_t offset = 0;
    int32_t limit = 100;
    std::list<OrderParam> orders;
    std::list<int64_t> reserved1;
    bool reserved2 = true;
};
