#pragma once
// libcourivo.so at work in this process: the embedded cloud with the fixture's account
// signed in, the library's log configuration in place, and the port it serves.
#include <gtest/gtest.h>
#include <thrift/transport/TSocket.h>
#include <thrift/transport/TTransportException.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "foundation/PathUtil.h"
#include "foundation/StrUtil.h"
#include "platform/tomrel/tests/CloudFixture.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/Registry.h"
#include "service/export/CourivoExports.h"
#include "testing/TestEnvironment.h"

namespace courivo::testing {

inline std::string localAppDataHost(const std::wstring& relative) {
    std::string host;
    EXPECT_EQ(0u, win32::toHostPath(getLocalAppDataPath() + L"\\Orvane_Desk\\" + relative, host));
    return host;
}

// The port in the rendezvous value, or 0.
inline int publishedPort() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"CLSID\\{8E2A4F61-D39C-4B05-9A7E-3F5C1D28B6E4}", 0,
                      KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return 0;
    std::vector<BYTE> data(64);
    DWORD size = static_cast<DWORD>(data.size());
    const LSTATUS result = RegQueryValueExW(key, L"Port", nullptr, nullptr, data.data(), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS
               ? std::stoi("0" + wideToUtf8(win32::regDataText(data.data(), size)))
               : 0;
}

// The library gives no signal when its server listens, so the test polls the published
// port until a connection is taken.
inline int waitForServedPort(std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (const int port = publishedPort()) {
            try {
                apache::thrift::transport::TSocket probe("127.0.0.1", port);
                probe.open();
                return port;
            } catch (const apache::thrift::transport::TTransportException&) {
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

class LibraryFixture : public tomrel::testing::CloudFixture {
protected:
    void SetUp() override {
        CloudFixture::SetUp();
        orvane::testing::writeFile(
            localAppDataHost(L"log4cpp.conf"),
            orvane::testing::readFile(orvane::testing::sourceDir() + "/resources/log4cpp.conf"));
    }
    void TearDown() override {
        EXPECT_EQ(0, stopService());
        CloudFixture::TearDown();
    }

    int64_t userId() { return ctx()->getUserInfoMgr()->getUserId(); }

    std::string libraryLog() {
        const std::string path = localAppDataHost(L"OrvaneCourivo.log");
        return orvane::testing::fileExists(path) ? orvane::testing::readFile(path) : "";
    }
};

}  // namespace courivo::testing
