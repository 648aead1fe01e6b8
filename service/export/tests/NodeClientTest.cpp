// A client we do not generate ourselves: the npm registry's Thrift library for Node.js,
// with JavaScript generated from the same IDL, against the library serving a signed-in user.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "service/export/tests/LibraryFixture.h"
#include "service/tests/ServiceClients.h"

namespace courivo::testing {
namespace {

std::string quoted(const std::string& text) {
    std::string result = "'";
    for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

// Runs a command line; its output, and its exit status in status.
std::string run(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        status = -1;
        return "popen failed";
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    status = ::pclose(pipe);
    return output;
}

size_t countLines(const std::string& text, const std::string& start) {
    size_t count = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        if (text.compare(at, start.size(), start) == 0) ++count;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return count;
}

using NodeClient = LibraryFixture;

TEST_F(NodeClient, CallsOfTheNpmThriftLibraryAreAnswered) {
    const std::string clientDir = COURIVO_NODE_CLIENT_DIR;
    ASSERT_TRUE(orvane::testing::fileExists(clientDir + "/node_modules/thrift/package.json"))
        << "the npm packages are missing: run scripts/setup (npm ci in " << clientDir << ")";
    std::string uploadHost;
    ASSERT_EQ(0u, win32::toHostPath(L"C:\\courivo-upload.txt", uploadHost));
    orvane::testing::writeFile(uploadHost, "uploaded through the Node.js client\n");

    ASSERT_EQ(0, startService());
    const int port = waitForServedPort();
    ASSERT_NE(0, port);

    const std::string folderName = "Berichte 2026 \xE2\x80\x93 \xC3\x9C";  // "– Ü"
    int status = 0;
    const std::string output =
        run("NODE_PATH=" + quoted(clientDir + "/node_modules") + " node " +
                quoted(clientDir + "/client.js") + " " + quoted(COURIVO_NODE_GEN_DIR) + " " +
                std::to_string(port) + " " + std::to_string(userId()) + " " +
                quoted("C:\\courivo-upload.txt") + " " + quoted(folderName) + " " +
                quoted("node-client-group"),
            status);
    EXPECT_EQ(0, status) << output;
    EXPECT_EQ(std::string::npos, output.find("FAILED")) << output;
    EXPECT_EQ(8u, countLines(output, "ok: ")) << output;

    // Our own generated client sees the folder the other one made.
    std::vector<OrvaneThriftService::File_Node> nodes;
    ServiceClient(port)->listRemoteDir(nodes, 0, userId(), 1);
    bool found = false;
    for (const auto& node : nodes) found = found || node.name == folderName;
    EXPECT_TRUE(found) << output;
}

}  // namespace
}  // namespace courivo::testing
