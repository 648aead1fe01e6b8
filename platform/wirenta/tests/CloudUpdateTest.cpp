/*
 * Tests publishing an update into the cloud and fetching it back through a leased REST client.
 * Updates go in through a CloudUpdate on a store connection of its own, and the client's offer,
 * return codes and files in the sandbox's home folder are then compared with what was published.
 * The cases cover replacing, withdrawing and refusing a publication, and a CloudUpdate that has no
 * store at all.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "foundation/ConnectionGuarder.h"
#include "platform/tomrel/tests/CloudFixture.h"
#include "platform/wirenta/CloudUpdate.h"
#include "platform/wirenta/PackageWriter.h"
#include "platform/wirenta/RestClient.h"
#include "testing/TestEnvironment.h"

using orvane::testing::fileExists;
using orvane::testing::readFile;
using orvane::testing::sandboxDir;
using orvane::testing::TempDir;
using orvane::testing::writeFile;

namespace {

constexpr char kUpdateText[] = "[VERSION]\r\nVersion=3.1.0.7\r\nUpdateType=1\r\n";

// Expected digests come from the same Sha256 class that PackageWriter uses, so these tests show
// that digests agree, not that the algorithm itself is right.
std::string sha256Hex(const std::string& data) {
    Sha256 hash;
    hash.update(data.data(), data.size());
    return hash.finishHex();
}

// Drive C: is the sandbox's home folder.
std::string homePath(const std::string& relative) { return sandboxDir() + "/home/" + relative; }

class CloudUpdateTest : public tomrel::testing::CloudFixture {
protected:
    // Publishes as the admin command does: over its own connection.
    int publish(const std::string& text, const std::string& name, const std::string& package) {
        // The file is always "pkg", overwritten by each call; the name on offer is the separate
        // argument, so the two need not match.
        writeFile(source_.file("pkg"), package);
        PublishedUpdate published;
        return CloudUpdate(openStore()).publish(text, name, source_.file("pkg"), published);
    }

    // Counts the direct entries of the blob folder, which lets a test see whether a replaced
    // package was left behind.
    int blobCount() {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(cloudDir() + "/blobs")) {
            (void)entry;
            ++count;
        }
        return count;
    }

    TempDir source_{"publish"};
};

TEST_F(CloudUpdateTest, PublishedUpdateReachesTheClientAndItsPackageDownloads) {
    std::string package(200000, '\0');
    // Since 7 is odd, i * 7 cut to a byte runs through all 256 values before repeating. Nulls and
    // line-end bytes are among them, so a copy that treats the package as text would show up.
    for (size_t i = 0; i < package.size(); ++i) package[i] = static_cast<char>(i * 7);
    ASSERT_EQ(kRestOk, publish(kUpdateText, "OrvaneSetup.zip", package));

    ConnectionGuarder guard(ctx());
    UpdateInfo info;
    ASSERT_EQ(kRestOk, guard.client()->getUpdateInfo(info));
    EXPECT_EQ(kUpdateText, info.content);
    EXPECT_EQ("OrvaneSetup.zip#" + sha256Hex(package), info.packageAddress);
    ASSERT_EQ(kRestOk, guard.client()->downloadClient(info.packageAddress, "C:\\up.zip"));
    EXPECT_EQ(package, readFile(homePath("up.zip")));
    EXPECT_FALSE(fileExists(homePath("up.zip.download")));
}

TEST_F(CloudUpdateTest, NothingPublishedOffersNothingAndDownloadsNothing) {
    ConnectionGuarder guard(ctx());
    // Filled beforehand, so the test sees that the call clears the record and does not merely
    // leave it alone.
    UpdateInfo info{"stale", "stale"};
    EXPECT_EQ(kRestOk, guard.client()->getUpdateInfo(info));
    EXPECT_TRUE(info.content.empty());
    EXPECT_TRUE(info.packageAddress.empty());
    EXPECT_EQ(kRestNotFound,
              guard.client()->downloadClient("p.zip#" + sha256Hex("x"), "C:\\up.zip"));
    EXPECT_FALSE(fileExists(homePath("up.zip")));
}

TEST_F(CloudUpdateTest, RepublishingReplacesTheOfferAndTheOldPackage) {
    ASSERT_EQ(kRestOk, publish(kUpdateText, "a.zip", "first"));
    ConnectionGuarder guard(ctx());
    UpdateInfo first;
    ASSERT_EQ(kRestOk, guard.client()->getUpdateInfo(first));
    // Taken with one package published; the count must be the same after the second publication,
    // one blob added and one removed.
    const int blobs = blobCount();

    ASSERT_EQ(kRestOk, publish("[VERSION]\r\nVersion=4\r\n", "a.zip", "second"));
    EXPECT_EQ(blobs, blobCount());  // the first package's blob went
    // Stands in the target's place to show that a refused download leaves an existing file
    // untouched.
    writeFile(homePath("up.zip"), "older");
    // An address from before the new publication no longer matches.
    EXPECT_EQ(kRestPackageDamaged,
              guard.client()->downloadClient(first.packageAddress, "C:\\up.zip"));
    EXPECT_EQ("older", readFile(homePath("up.zip")));

    // The earlier address failed on its digest, because "a.zip" still existed with other bytes.
    // Publishing under another name takes "a.zip" off offer, so the same address now fails on its
    // name.
    ASSERT_EQ(kRestOk, publish(kUpdateText, "b.zip", "third"));
    EXPECT_EQ(kRestNotFound, guard.client()->downloadClient(first.packageAddress, "C:\\up.zip"));
    UpdateInfo now;
    ASSERT_EQ(kRestOk, guard.client()->getUpdateInfo(now));
    EXPECT_EQ("b.zip#" + sha256Hex("third"), now.packageAddress);
    ASSERT_EQ(kRestOk, guard.client()->downloadClient(now.packageAddress, "C:\\up.zip"));
    EXPECT_EQ("third", readFile(homePath("up.zip")));
}

TEST_F(CloudUpdateTest, WithdrawnUpdateIsNoLongerOffered) {
    ASSERT_EQ(kRestOk, publish(kUpdateText, "a.zip", "bytes"));
    CloudUpdate admin(openStore());
    ASSERT_EQ(kRestOk, admin.withdraw());
    // A second withdrawal finds nothing left to withdraw and says so instead of reporting success.
    EXPECT_EQ(kRestNotFound, admin.withdraw());
    PublishedUpdate published;
    EXPECT_EQ(kRestNotFound, admin.describe(published));

    ConnectionGuarder guard(ctx());
    UpdateInfo info{"stale", "stale"};
    EXPECT_EQ(kRestOk, guard.client()->getUpdateInfo(info));
    EXPECT_TRUE(info.content.empty());
    EXPECT_EQ(kRestNotFound,
              guard.client()->downloadClient("a.zip#" + sha256Hex("bytes"), "C:\\up.zip"));
}

TEST_F(CloudUpdateTest, RefusedPublicationsKeepTheEarlierOffer) {
    ASSERT_EQ(kRestOk, publish(kUpdateText, "a.zip", "bytes"));
    // Each row spoils one argument and leaves the others usable. The second text starts with the
    // UTF-16 byte order mark; its length, 6, is given because the literal contains nulls and would
    // otherwise end at the first. The missing package is a local file error and so has a different
    // code from the malformed arguments.
    const struct {
        std::string text;
        std::string name;
        std::string path;
        int expected;
    } cases[] = {
        {"", "b.zip", source_.file("pkg"), kRestBadArgument},
        {std::string("\xff\xfe[\0V\0", 6), "b.zip", source_.file("pkg"), kRestBadArgument},
        {kUpdateText, "", source_.file("pkg"), kRestBadArgument},
        {kUpdateText, "../b.zip", source_.file("pkg"), kRestBadArgument},
        {kUpdateText, "b\\c.zip", source_.file("pkg"), kRestBadArgument},
        {kUpdateText, "b.zip", source_.file("missing"), kRestFailed},
    };
    CloudUpdate admin(openStore());
    for (const auto& c : cases) {
        PublishedUpdate published;
        EXPECT_EQ(c.expected, admin.publish(c.text, c.name, c.path, published)) << c.name;
    }
    PublishedUpdate published;
    // After all the refusals the first publication must still stand, with its name, its digest and
    // the 5 bytes of "bytes".
    ASSERT_EQ(kRestOk, admin.describe(published));
    EXPECT_EQ("a.zip", published.package);
    EXPECT_EQ(sha256Hex("bytes"), published.digest);
    EXPECT_EQ(5, published.size);
}

TEST(CloudUpdateOfflineTest, NoCloudAnswersNoConnection) {
    CloudUpdate update(nullptr);
    UpdateInfo info;
    PublishedUpdate published;
    EXPECT_EQ(kRestNoConnection, update.readOffer(info));
    // The package path does not exist either, so this also shows that the missing cloud is
    // reported ahead of the unreadable file.
    EXPECT_EQ(kRestNoConnection, update.publish("t", "a.zip", "/nonexistent", published));
    EXPECT_EQ(kRestNoConnection, update.withdraw());
    EXPECT_EQ(kRestNoConnection, update.fetchPackage("a.zip#" + sha256Hex("x"), L"C:\\t"));
}

}  // namespace
