// The umbrella header builds on its own and beside the UI kit's base types, which
// guard the key codes it may also define.
#include "platform/win32/Windows.h"

#include <gtest/gtest.h>

TEST(WindowsHeader, OffersTheBaseTypesAndCodes) {
    EXPECT_EQ(4u, sizeof(DWORD));
    EXPECT_EQ(sizeof(void*), sizeof(WPARAM));
    EXPECT_EQ(2, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(183, ERROR_ALREADY_EXISTS);
}
