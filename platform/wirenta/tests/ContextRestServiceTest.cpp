/*
 * Tests the REST client that a user context lends out through ConnectionGuarder, from the client's
 * call down to the stored data. Each test prepares the cloud store or the configuration directly,
 * calls the client, and reads the effect back by another way, such as the user manager or the node
 * table. Covered are the declaration, the configured update folder and the synchronisation flag of
 * nodes.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/ConnectionGuarder.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/NetworkMgr.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "platform/tomrel/cloud/NodeTable.h"
#include "platform/tomrel/cloud/SyncFlag.h"
#include "platform/tomrel/tests/CloudFixture.h"
#include "platform/win32/Profile.h"
#include "platform/wirenta/RestClient.h"
#include "testing/TestEnvironment.h"

using orvane::testing::readFile;
using orvane::testing::sandboxDir;
using orvane::testing::writeFile;

namespace {

class ContextRestServiceTest : public tomrel::testing::CloudFixture {
protected:
    // The assertions need a function returning void, and a failed one leaves only this helper; the
    // calling test carries on.
    void publishDeclaration(const std::string& id, const std::string& text) {
        auto store = openStore();
        ASSERT_EQ(0, store->setSetting("declaration.id", id));
        ASSERT_EQ(0, store->setSetting("declaration.content", text));
    }
};

TEST_F(ContextRestServiceTest, LeasedClientsAnswerFromTheCloudAndAreHandedBack) {
    publishDeclaration("privacy-3", "We keep your files.");
    {
        // The guard lives only within this block, so the check after it runs without this client.
        ConnectionGuarder guard(ctx());
        ASSERT_TRUE(guard.hasClient());
        DeclarationInfo info;
        ASSERT_EQ(0, guard.client()->getDeclaration("pc", info));
        EXPECT_NE(0, info.mustSign);
        EXPECT_EQ("privacy-3", info.declarationId);
        EXPECT_EQ("We keep your files.", info.content);
        EXPECT_EQ(0, guard.client()->signDeclaration(info.declarationId, std::string()));
    }
    DeclarationInfo after;
    // Signed through the client but read through the user manager: both must see the same state.
    ASSERT_EQ(0, ctx()->getUserInfoMgr()->getDeclarationInfo(after));
    EXPECT_EQ(0, after.mustSign);
}

TEST_F(ContextRestServiceTest, SigningAfterLogoutIsRefused) {
    publishDeclaration("privacy-3", "text");
    ASSERT_EQ(0, ctx()->getUserInfoMgr()->logout());
    ConnectionGuarder guard(ctx());
    // Only a non-zero result is required; the test does not fix which code the refusal has.
    EXPECT_NE(0, guard.client()->signDeclaration("privacy-3", std::string()));
}

TEST_F(ContextRestServiceTest, UpdateFeedIsTheConfiguredFolder) {
    {
        ConnectionGuarder guard(ctx());
        UpdateInfo info{"stale", "stale"};
        EXPECT_EQ(0, guard.client()->getUpdateInfo(info));  // nothing configured
        EXPECT_TRUE(info.content.empty());
    }
    // The sandbox's home folder is drive C:, so this is the folder that the setting below names as
    // "C:\feed".
    const std::string feed = sandboxDir() + "/home/feed/";
    writeFile(feed + "update.ini", "[VERSION]\r\nVersion=9.0\r\nPackage=pkg.zip\r\n");
    writeFile(feed + "pkg.zip", "zip bytes");
    // readOffer checks only that the digest is 64 hexadecimal characters and does not hash the
    // package. That is enough here, as nothing is downloaded.
    writeFile(feed + "pkg.zip.sha256",
              "a07e2b8e0a2ae7ae6e4ea3cf6b1e7c6c1e9b8a91ff8e7d3f7c5a0e1b2c3d4e5f");
    std::unique_ptr<ConfigureMgr> configure(ConfigureMgr::create(nullptr, L""));
    ASSERT_EQ(0, configure->save());  // makes the file and its folder
    const std::wstring config = ConfigureMgr::configFilePath();
    ASSERT_TRUE(
        WritePrivateProfileStringW(L"CONFIGURE", L"UpdateFeedFolder", L"C:\\feed", config.c_str()));
    // Leased after the setting was written, and by a new guard, since the earlier one ended with
    // its block.
    ConnectionGuarder guard(ctx());
    UpdateInfo info;
    ASSERT_EQ(0, guard.client()->getUpdateInfo(info));
    EXPECT_EQ(readFile(feed + "update.ini"), info.content);
    // Position 0 means that the address begins with the package name and its separator.
    EXPECT_EQ(0u, info.packageAddress.find("pkg.zip#"));
}

// A folder made at the top level has its synchronisation turned off through the client.
TEST_F(ContextRestServiceTest, SyncStatusReachesTheUsersOwnNodesOnly) {
    auto store = openStore();
    tomrel::cloud::NodeTable nodes(store);
    tomrel::cloud::NodeRow mine;
    mine.ownerId = account().id;
    mine.name = L"Projects";
    mine.type = 0;
    ASSERT_EQ(0, nodes.createFolder(mine, false));
    // Set first, so that turning it off through the client makes a visible change.
    ASSERT_EQ(0, tomrel::cloud::setSyncFlag(*store, mine.id, true));
    tomrel::cloud::AccountRecord other;
    ASSERT_EQ(0, store->createAccount("mallory", "Mallory", "other password", other));
    tomrel::cloud::NodeRow theirs;
    theirs.ownerId = other.id;
    theirs.name = L"Private";
    theirs.type = 0;
    ASSERT_EQ(0, nodes.createFolder(theirs, false));

    ConnectionGuarder guard(ctx());
    ASSERT_EQ(0, guard.client()->setSyncStatus(account().id, mine.id, 0, false));
    tomrel::cloud::NodeRow row;
    ASSERT_EQ(0, nodes.getNode(mine.id, row));
    EXPECT_EQ(0, row.flags & tomrel::cloud::kSyncFlag);
    ASSERT_EQ(0, guard.client()->setSyncStatus(account().id, mine.id, 0, true));
    ASSERT_EQ(0, nodes.getNode(mine.id, row));
    EXPECT_NE(0, row.flags & tomrel::cloud::kSyncFlag);

    // The id passed is the node's true owner, so the refusal must come from that user not being
    // the one the client acts for. The flag is read back to show that nothing was changed before
    // the refusal.
    EXPECT_NE(0, guard.client()->setSyncStatus(other.id, theirs.id, 0, true));
    ASSERT_EQ(0, nodes.getNode(theirs.id, row));
    EXPECT_EQ(0, row.flags & tomrel::cloud::kSyncFlag);
    // With the user's own id, a node id that no step here created must fail as well.
    EXPECT_NE(0, guard.client()->setSyncStatus(account().id, 987654, 0, true));
}

}  // namespace
