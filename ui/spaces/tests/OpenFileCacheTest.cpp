#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32/DriveTable.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "ui/spaces/OpenFileCache.h"

namespace Orvane::testing {
namespace {

std::wstring tempFolder() {
    std::vector<wchar_t> buffer(MAX_PATH + 1, L'\0');
    const DWORD length = GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
    return std::wstring(buffer.data(), length);
}

TEST(OpenFileCache, EachOpenGetsANewFolderOnlyTheUserMayEnter) {
    std::wstring first, second;
    ASSERT_EQ(0, makeOpenFileCacheFolder(first));
    ASSERT_EQ(0, makeOpenFileCacheFolder(second));  // within the same second, as a double open
    EXPECT_NE(first, second);
    const std::wstring prefix = tempFolder() + kOpenFileCachePrefix;
    for (const std::wstring& folder : {first, second}) {
        ASSERT_EQ(0u, folder.find(prefix));
        const std::wstring rest = folder.substr(prefix.size());
        const size_t separator = rest.find(L'_');
        ASSERT_NE(std::wstring::npos, separator);
        EXPECT_EQ(std::wstring::npos, rest.substr(0, separator).find_first_not_of(L"0123456789"));
        EXPECT_EQ(6u, rest.size() - separator - 1);
        EXPECT_EQ(GetFileAttributesW(folder.c_str()), FILE_ATTRIBUTE_DIRECTORY);
        std::string host;
        ASSERT_EQ(ERROR_SUCCESS, win32::toHostPath(folder, host));
        EXPECT_EQ(std::filesystem::perms::owner_all,
                  std::filesystem::status(host).permissions() & std::filesystem::perms::all);
        EXPECT_TRUE(std::filesystem::is_empty(host));
    }
}

}  // namespace
}  // namespace Orvane::testing
