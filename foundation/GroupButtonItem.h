#pragma once
// One level of a breadcrumb path: the folder's node id and its display name. Filled by the
// share manager's folder path and shown by the breadcrumb control. Plain value.
#include <cstdint>
#include <string>

struct GroupButtonItem {
    int64_t id = -1;
    std::wstring name;
};
