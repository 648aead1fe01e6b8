/*
 * Finds a resource by scanning the set in order; the first entry with the same id and the same
 * type text, case included, wins.
 */
#include "platform/com/Resources.h"

namespace com {

bool ResourceSet::find(const std::wstring& type, int id, std::string& bytes) const {
    for (const Resource& resource : resources_) {
        if (resource.id == id && type == resource.type) {
            bytes.assign(reinterpret_cast<const char*>(resource.data), resource.size);
            return true;
        }
    }
    return false;
}

bool ResourceSet::has(const std::wstring& type, int id) const {
    // Takes the copy that find() makes.
    std::string ignored;
    return find(type, id, ignored);
}

}  // namespace com
