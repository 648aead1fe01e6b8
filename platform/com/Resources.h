#pragma once
// A library's resources (registry scripts, type library, ribbon XML, icons, strings),
// compiled into it by orvane_com_resources (platform/com/CMakeLists.txt) and found by
// type and id as FindResource finds them in a module.
#include <cstddef>
#include <string>
#include <vector>

namespace com {

struct Resource {
    const wchar_t* type;  // "REGISTRY", "TYPELIB", "XML", "ICON", "STRING", ...
    int id;
    const unsigned char* data;
    size_t size;
};

class ResourceSet {
public:
    explicit ResourceSet(std::vector<Resource> resources) : resources_(std::move(resources)) {}
    // False (bytes untouched) when the set has no such resource.
    bool find(const std::wstring& type, int id, std::string& bytes) const;
    bool has(const std::wstring& type, int id) const;

private:
    std::vector<Resource> resources_;
};

}  // namespace com
