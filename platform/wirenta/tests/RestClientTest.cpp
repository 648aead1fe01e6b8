#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "platform/wirenta/OfflineRestClient.h"
#include "platform/wirenta/RestClient.h"
#include "platform/wirenta/UpdateFeed.h"
#include "testing/TestEnvironment.h"

using orvane::testing::fileExists;
using orvane::testing::readFile;
using orvane::testing::sandboxDir;
using orvane::testing::writeFile;

namespace {

// Drive C: is the sandbox's home folder.
std::string hostPath(const std::string& relative) { return sandboxDir() + "/home/" + relative; }

std::string sha256Hex(const std::string& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0xF];
    }
    return hex;
}

class RecordingService : public RestService {
public:
    int getDeclaration(const std::string& clientType, DeclarationInfo& info) override {
        calls.push_back("declaration " + clientType);
        info.mustSign = 1;
        info.declarationId = "d-7";
        info.content = "text";
        return answer;
    }
    int signDeclaration(const std::string& id) override {
        calls.push_back("sign " + id);
        return answer;
    }
    int setSyncStatus(int64_t userId, int64_t nodeId, int32_t type, bool sync) override {
        calls.push_back("sync " + std::to_string(userId) + " " + std::to_string(nodeId) + " " +
                        std::to_string(type) + " " + (sync ? "on" : "off"));
        return answer;
    }
    std::unique_ptr<UpdateSource> updateSource() override {
        return feed.empty() ? nullptr : std::make_unique<UpdateFeed>(feed);
    }

    std::vector<std::string> calls;
    std::wstring feed;
    int answer = 0;
};

class RestClientTest : public ::testing::Test {
protected:
    void publish(const std::string& package) {
        writeFile(hostPath("feed/update.ini"), kUpdateText);
        writeFile(hostPath("feed/package.zip"), package);
        writeFile(hostPath("feed/package.zip.sha256"), sha256Hex(package) + "  package.zip\n");
        service.feed = L"C:\\feed";
    }

    static constexpr const char* kUpdateText =
        "[VERSION]\r\nVersion=2.0.0.1\r\nUpdateType=0\r\nUpdateMsg_EN=Fixes\r\n";
    RecordingService service;
    std::unique_ptr<RestClient> client = createRestClient(service);
};

TEST_F(RestClientTest, NoFeedOffersNothing) {
    UpdateInfo info{"old", "old"};
    EXPECT_EQ(kRestOk, client->getUpdateInfo(info));
    EXPECT_TRUE(info.content.empty());
    EXPECT_TRUE(info.packageAddress.empty());
    EXPECT_EQ(kRestNotFound, client->downloadClient("package.zip#00", "C:\\dl.zip"));
    EXPECT_FALSE(fileExists(hostPath("dl.zip")));
}

TEST_F(RestClientTest, OfferedPackageArrivesByteForByte) {
    std::string package(300000, '\0');
    for (size_t i = 0; i < package.size(); ++i) package[i] = static_cast<char>(i * 31);
    publish(package);
    writeFile(hostPath("up/keep.txt"), "x");

    UpdateInfo info;
    ASSERT_EQ(kRestOk, client->getUpdateInfo(info));
    EXPECT_EQ(kUpdateText, info.content);
    EXPECT_EQ("package.zip#" + sha256Hex(package), info.packageAddress);

    ASSERT_EQ(kRestOk, client->downloadClient(info.packageAddress, "C:\\up\\OrvaneBackUp.zip"));
    EXPECT_EQ(package, readFile(hostPath("up/OrvaneBackUp.zip")));
    EXPECT_FALSE(fileExists(hostPath("up/OrvaneBackUp.zip.download")));
}

TEST_F(RestClientTest, PackageChangedAfterTheOfferIsRefusedAndLeavesTheOldFile) {
    publish("first package");
    UpdateInfo info;
    ASSERT_EQ(kRestOk, client->getUpdateInfo(info));
    writeFile(hostPath("feed/package.zip"), "swapped package");
    writeFile(hostPath("up/OrvaneBackUp.zip"), "older");

    EXPECT_EQ(kRestPackageDamaged,
              client->downloadClient(info.packageAddress, "C:\\up\\OrvaneBackUp.zip"));
    EXPECT_EQ("older", readFile(hostPath("up/OrvaneBackUp.zip")));
    EXPECT_FALSE(fileExists(hostPath("up/OrvaneBackUp.zip.download")));
}

TEST_F(RestClientTest, FeedWithoutAUsableDigestOffersNothing) {
    publish("data");
    writeFile(hostPath("feed/package.zip.sha256"), "not a digest");
    UpdateInfo info{"kept", "kept"};
    EXPECT_EQ(kRestNotFound, client->getUpdateInfo(info));
    EXPECT_EQ("kept", info.content);
}

TEST_F(RestClientTest, MalformedAddressesAndTargetsAreRefused) {
    publish("data");
    writeFile(hostPath("secret.txt"), "secret");
    const std::string digest = sha256Hex("data");
    const std::string secretDigest = sha256Hex("secret");
    const struct {
        std::string address;
        std::string target;
    } cases[] = {
        {"", "C:\\t.zip"},
        {"package.zip", "C:\\t.zip"},
        {"package.zip#" + digest.substr(1), "C:\\t.zip"},
        {"..#" + digest, "C:\\t.zip"},
        {"..\\secret.txt#" + secretDigest, "C:\\t.zip"},
        {"../secret.txt#" + secretDigest, "C:\\t.zip"},
        {"package.zip#" + digest, ""},
        {"package.zip#" + digest, "C:\\missing\\folder\\t.zip"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kRestBadArgument, client->downloadClient(c.address, c.target))
            << c.address << " -> " << c.target;
    }
    EXPECT_FALSE(fileExists(hostPath("t.zip")));
}

TEST_F(RestClientTest, ServiceCallsPassThroughAndEmptyIdsStayLocal) {
    DeclarationInfo info;
    EXPECT_EQ(kRestOk, client->getDeclaration("pc", info));
    EXPECT_EQ(1, info.mustSign);
    EXPECT_EQ("d-7", info.declarationId);
    EXPECT_EQ(kRestOk, client->signDeclaration("d-7", std::string()));
    EXPECT_EQ(kRestOk, client->setSyncStatus(5, 12, 0, false));
    EXPECT_EQ(kRestBadArgument, client->signDeclaration("", std::string()));
    EXPECT_EQ(kRestBadArgument, client->getDeclaration("", info));
    EXPECT_EQ((std::vector<std::string>{"declaration pc", "sign d-7", "sync 5 12 0 off"}),
              service.calls);
}

TEST_F(RestClientTest, RefusedDeclarationLeavesTheRecordEmpty) {
    service.answer = kRestRefused;
    DeclarationInfo info;
    EXPECT_EQ(kRestRefused, client->getDeclaration("pc", info));
    EXPECT_EQ(0, info.mustSign);
    EXPECT_TRUE(info.content.empty());
}

TEST(OfflineRestClientTest, EveryCallFailsAsNoConnection) {
    OfflineRestClient client;
    UpdateInfo update;
    DeclarationInfo declaration;
    EXPECT_EQ(kRestNoConnection, client.getUpdateInfo(update));
    EXPECT_EQ(kRestNoConnection, client.downloadClient("a#b", "C:\\x"));
    EXPECT_EQ(kRestNoConnection, client.getDeclaration("pc", declaration));
    EXPECT_EQ(kRestNoConnection, client.signDeclaration("d", std::string()));
    EXPECT_EQ(kRestNoConnection, client.setSyncStatus(1, 2, 0, true));
}

}  // namespace
