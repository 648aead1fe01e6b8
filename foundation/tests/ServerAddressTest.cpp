/*
 * Runs webAddressOf over a table of addresses and checks both its verdict and its output string,
 * which keeps its earlier content when an address is refused, as "pi/v2" is.
 */
#include <gtest/gtest.h>

#include "foundation/ServerAddress.h"

TEST(ServerAddressTest, CutsTheServicePathAndRefusesShortAddresses) {
    struct Case {
        const wchar_t* address;
        bool accepted;
        const wchar_t* web;
    };
    const Case cases[] = {
        {L"http://127.0.0.1:8080/api/v2", true, L"http://127.0.0.1:8080/"},
        {L"api/v2", true, L""},
        {L"pi/v2", false, L"unchanged"},
        {L"", false, L"unchanged"},
    };
    for (const Case& c : cases) {
        std::wstring web = L"unchanged";
        EXPECT_EQ(c.accepted, webAddressOf(c.address, web)) << c.address;
        EXPECT_EQ(c.web, web) << c.address;
    }
}
