/*
 * Wraps the GoogleTest run in a sandbox made before the first test and removed after the last.
 */
#include <gtest/gtest.h>

namespace orvane::testing {
void initSandbox();
void removeSandbox();
}  // namespace orvane::testing

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    orvane::testing::initSandbox();
    int result = RUN_ALL_TESTS();
    orvane::testing::removeSandbox();
    return result;
}
