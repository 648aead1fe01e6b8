/*
 * Decides from the file name alone whether a file belongs to a per-user list: both public checks
 * pass their setting key and default through one helper to the matcher, which also accepts a list
 * from its caller.
 */
#include "foundation/ExtensionLists.h"

#include <vector>

#include "foundation/StrUtil.h"
#include "foundation/UserConfig.h"

namespace {

bool settingListsExtension(const wchar_t* key, const wchar_t* defaultList, const std::wstring& fileName) {
    if (fileName.empty()) return false;
    return hasListedExtension(fileName, getUserConfigString(L"SETTINGS", key, defaultList));
}

}  // namespace

bool hasListedExtension(const std::wstring& fileName, const std::wstring& list) {
    size_t dot = fileName.rfind(L'.');
    if (fileName.empty() || list.empty() || dot == std::wstring::npos) return false;
    // "a.b.PNG" is compared as "png"; "report." leaves nothing and is refused next, so it can't
    // match an empty entry.
    std::wstring extension = toLowerAscii(fileName.substr(dot + 1));
    if (extension.empty()) return false;
    std::vector<std::wstring> entries;
    splitString(toLowerAscii(list), entries, L";");
    for (const std::wstring& entry : entries) {
        if (trimmed(entry) == extension) return true;
    }
    return false;
}

bool isThumbnailExt(const std::wstring& fileName) {
    return settingListsExtension(L"ThumbNameExt", L"jpg;jpeg;gif;bmp;png", fileName);
}

bool isOpenableExt(const std::wstring& fileName) {
    return settingListsExtension(
        L"OpenNameExt", L"doc;docx;txt;csv;execl;xls;xlsx;ppt;pptx;pdf;png;bmp;img;ico;jpg;jpeg;docm;xlsm;pptm",
        fileName);
}
