/*
 * Checks that the backup root folder's name puts a fixed text before the device name in English
 * and after it in Chinese.
 */
#include <gtest/gtest.h>

#include "foundation/BackupRootName.h"
#include "foundation/LangText.h"
#include "testing/InstallFolder.h"

namespace {

TEST(BackupRootName, DeviceNameAndTextJoinedByLanguage) {
    orvane::testing::InstallFolder install;
    EXPECT_EQ(backupRootFolderName(L"DESK-7", LangText(LangText::English)), L"Backup of DESK-7");
    EXPECT_EQ(backupRootFolderName(L"DESK-7", LangText(LangText::Chinese)),
              L"DESK-7\u7684\u5907\u4efd");
}

}  // namespace
