#include "platform/win32/Random.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>

TEST(Random, RandSDrawsDistinctValues) {
    EXPECT_EQ(rand_s(nullptr), EINVAL);
    std::set<unsigned int> seen;
    for (int i = 0; i < 64; ++i) {
        unsigned int value = 0;
        ASSERT_EQ(rand_s(&value), 0);
        seen.insert(value);
    }
    // 64 draws of 32 bits collide with odds of about 1 in 10^6.
    EXPECT_GE(seen.size(), 63u);
}
