// The exported entry points, through the shared library as the desktop program loads it.
#include <gtest/gtest.h>

#include "service/export/tests/LibraryFixture.h"
#include "service/tests/ServiceClients.h"

namespace courivo::testing {
namespace {

using CourivoLibrary = LibraryFixture;

TEST_F(CourivoLibrary, ServesTheSignedInUserUntilStopped) {
    ASSERT_EQ(0, startService());
    const int port = waitForServedPort();
    ASSERT_NE(0, port);
    EXPECT_GE(port, 9999);
    EXPECT_EQ(0, ServiceClient(port)->getServiceStatus());
    EXPECT_EQ(userId(), ServiceClient(port)->getCurrentUserId());
    EXPECT_EQ(-1, startService());  // a second start while serving

    EXPECT_EQ(0, stopService());
    EXPECT_EQ(0, stopService());
    EXPECT_THROW(ServiceClient{port}, apache::thrift::transport::TTransportException);
    EXPECT_EQ(port, publishedPort());
    // The library writes its own log file, through its own copy of the foundation.
    const std::string log = libraryLog();
    EXPECT_NE(std::string::npos, log.find("stop thrift server in."));
    EXPECT_NE(std::string::npos, log.find("[ UserInfoMgr]"));
}

TEST_F(CourivoLibrary, AfterSignOutTheServiceAnswersUninitialised) {
    ASSERT_EQ(0, ctx()->getUserInfoMgr()->logout());
    ASSERT_EQ(0, startService());
    const int port = waitForServedPort();
    ASSERT_NE(0, port);
    EXPECT_EQ(4, ServiceClient(port)->getServiceStatus());
    EXPECT_EQ(-1, ServiceClient(port)->getCurrentUserId());
}

TEST_F(CourivoLibrary, StopWithoutStartReturnsZero) { EXPECT_EQ(0, stopService()); }

}  // namespace
}  // namespace courivo::testing
