#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <sstream>

#include "foundation/ConnectionGuarder.h"
#include "platform/tomrel/UserContextMgr.h"
#include "platform/tomrel/cloud/CloudStore.h"
#include "platform/tomrel/cloud/MailOutbox.h"
#include "platform/tomrel/cloud/MessageTable.h"
#include "platform/wirenta/PackageSignature.h"
#include "platform/wirenta/PackageWriter.h"
#include "platform/wirenta/RestClient.h"
#include "platform/wirenta/tests/SigningKeys.h"
#include "testing/TestEnvironment.h"
#include "tools/cloudadmin/CloudAdmin.h"
#include "tools/cloudadmin/tests/AdminFixture.h"

using orvane::testing::readFile;
using orvane::testing::sandboxDir;
using orvane::testing::TempDir;
using orvane::testing::writeFile;

namespace {

using cloudadmin::testing::Outcome;

class ReleaseCommandsTest : public cloudadmin::testing::AdminFixture {
protected:
    std::shared_ptr<tomrel::cloud::CloudStore> store() {
        int result = 0;
        return tomrel::cloud::CloudStore::open(dir_.path(), result);
    }

    // What a client of a root context is offered; no sign-in is needed for updates.
    UpdateInfo offer() {
        UserContext* ctx = UserContextMgr::getInstance()->createUserContext(1);
        ConnectionGuarder guard(ctx);
        UpdateInfo info;
        EXPECT_EQ(kRestOk, guard.client()->getUpdateInfo(info));
        return info;
    }

    int download(const std::string& address, const std::string& target) {
        UserContext* ctx = UserContextMgr::getInstance()->createUserContext(1);
        ConnectionGuarder guard(ctx);
        return guard.client()->downloadClient(address, target);
    }

    // The signing key's file, written on first use.
    std::string key() {
        writeFile(files_.file("key.pem"), testing_keys::kPrivateKey);
        return files_.file("key.pem");
    }

    TempDir files_{"files"};
};

TEST_F(ReleaseCommandsTest, PublishedUpdateRoundTripsToTheClient) {
    writeFile(files_.file("update.ini"), "[VERSION]\r\nVersion=5.0.0.1\r\n");
    writeFile(files_.file("Setup-5.zip"), "package bytes");
    Outcome published =
        admin({"publish-update", files_.file("update.ini"), files_.file("Setup-5.zip"), "--key", key()});
    ASSERT_EQ(cloudadmin::kExitOk, published.code) << published.err;
    Sha256 hash;
    hash.update("package bytes", 13);
    const std::string digest = hash.finishHex();
    std::string signature, publicKey;
    ASSERT_TRUE(signPackageDigest(testing_keys::kPrivateKey, digest, signature));
    ASSERT_TRUE(publicKeyOf(testing_keys::kPrivateKey, publicKey));
    EXPECT_EQ("published Setup-5.zip for version 5.0.0.1 (13 bytes, sha256 " + digest + ")\n" +
                  "signed: clients check it with the public key " + publicKey + "\n",
              published.out);

    const UpdateInfo info = offer();
    EXPECT_EQ("[VERSION]\r\nPackageDigest=" + digest + "\r\nPackageSignature=" + signature +
                  "\r\nVersion=5.0.0.1\r\n",
              info.content);
    EXPECT_EQ("Setup-5.zip#" + digest, info.packageAddress);
    ASSERT_EQ(kRestOk, download(info.packageAddress, "C:\\pkg.zip"));
    EXPECT_EQ("package bytes", readFile(sandboxDir() + "/home/pkg.zip"));

    Outcome shown = admin({"show-update"});
    ASSERT_EQ(cloudadmin::kExitOk, shown.code);
    EXPECT_NE(std::string::npos, shown.out.find("package\tSetup-5.zip\nsize\t13\n"));
    EXPECT_NE(std::string::npos, shown.out.find("Version=5.0.0.1"));

    ASSERT_EQ(cloudadmin::kExitOk, admin({"withdraw-update"}).code);
    EXPECT_TRUE(offer().packageAddress.empty());
    EXPECT_EQ("no update published\n", admin({"show-update"}).out);
    EXPECT_EQ(cloudadmin::kExitFailure, admin({"withdraw-update"}).code);
}

TEST_F(ReleaseCommandsTest, WithoutAKeyTheCloudSignsWithItsOwnWhosePublicKeyItPrints) {
    Outcome printed = admin({"update-key"});
    ASSERT_EQ(cloudadmin::kExitOk, printed.code) << printed.err;
    ASSERT_EQ(45u, printed.out.size()) << printed.out;  // base64 of 32 bytes and a line end
    const std::string publicKey = printed.out.substr(0, 44);
    EXPECT_EQ(printed.out, admin({"update-key"}).out) << "one key per cloud";
    const std::filesystem::perms perms = std::filesystem::status(dir_.path() + "/update-signing.pem").permissions();
    EXPECT_EQ(std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, perms);

    writeFile(files_.file("update.ini"), "[VERSION]\r\nVersion=5\r\n");
    writeFile(files_.file("p.zip"), "package bytes");
    Outcome published = admin({"publish-update", files_.file("update.ini"), files_.file("p.zip")});
    ASSERT_EQ(cloudadmin::kExitOk, published.code) << published.err;
    EXPECT_NE(std::string::npos, published.out.find("with the public key " + publicKey + "\n")) << published.out;
    const std::string content = offer().content;
    const auto field = [&](const std::string& name) {
        const size_t start = content.find(name + "=") + name.size() + 1;
        return content.substr(start, content.find("\r\n", start) - start);
    };
    EXPECT_TRUE(verifyPackageDigest(publicKey, packageDigestOf("package bytes"), field("PackageSignature")));
    EXPECT_EQ(packageDigestOf("package bytes"), field("PackageDigest"));
}

TEST_F(ReleaseCommandsTest, PackageNameCanBeGiven) {
    writeFile(files_.file("update.ini"), "[VERSION]\r\nVersion=5\r\n");
    writeFile(files_.file("build-output.bin"), "x");
    ASSERT_EQ(cloudadmin::kExitOk,
              admin({"publish-update", files_.file("update.ini"), files_.file("build-output.bin"),
                     "--name", "OrvaneBackUp.zip", "--key", key()})
                  .code);
    EXPECT_EQ(0u, offer().packageAddress.find("OrvaneBackUp.zip#"));
}

TEST_F(ReleaseCommandsTest, BadPublicationsFailWithAReasonAndKeepTheOffer) {
    writeFile(files_.file("update.ini"), "[VERSION]\r\nVersion=5\r\n");
    writeFile(files_.file("empty.ini"), "");
    writeFile(files_.file("noversion.ini"),
              "[OTHER]\r\nVersion=5\r\n[VERSION]\r\nUpdateType=0\r\n");
    writeFile(files_.file("badversion.ini"), "[VERSION]\r\nVersion=5.0-beta\r\n");
    writeFile(files_.file("p.zip"), "x");
    ASSERT_EQ(cloudadmin::kExitOk,
              admin({"publish-update", files_.file("update.ini"), files_.file("p.zip"), "--key", key()}).code);
    writeFile(files_.file("bad.pem"), "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n");
    const std::string before = offer().packageAddress;
    const struct {
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {{"publish-update", files_.file("update.ini")}, cloudadmin::kExitUsage},
        {{"publish-update", files_.file("update.ini"), files_.file("p.zip"), "--name"},
         cloudadmin::kExitUsage},
        {{"publish-update", files_.file("update.ini"), files_.file("p.zip"), "--bogus"},
         cloudadmin::kExitUsage},
        {{"publish-update", files_.file("missing.ini"), files_.file("p.zip")},
         cloudadmin::kExitFailure},
        {{"publish-update", files_.file("empty.ini"), files_.file("p.zip")},
         cloudadmin::kExitFailure},
        {{"publish-update", files_.file("noversion.ini"), files_.file("p.zip")},
         cloudadmin::kExitFailure},
        {{"publish-update", files_.file("badversion.ini"), files_.file("p.zip")},
         cloudadmin::kExitFailure},
        {{"publish-update", files_.file("update.ini"), files_.file("missing.zip")},
         cloudadmin::kExitFailure},
        {{"publish-update", files_.file("update.ini"), files_.file("p.zip"), "--name",
          "../../x.zip"},
         cloudadmin::kExitFailure},
        {{"publish-update", files_.file("update.ini"), files_.file("p.zip"), "--key", files_.file("none.pem")},
         cloudadmin::kExitFailure},
        {{"publish-update", files_.file("update.ini"), files_.file("p.zip"), "--key", files_.file("bad.pem")},
         cloudadmin::kExitFailure},
        {{"withdraw-update", "extra"}, cloudadmin::kExitUsage},
    };
    for (const auto& c : cases) {
        Outcome outcome = admin(c.args);
        EXPECT_EQ(c.code, outcome.code) << c.args.back();
        EXPECT_FALSE(outcome.err.empty()) << c.args.back();
    }
    EXPECT_EQ(before, offer().packageAddress);
}

TEST_F(ReleaseCommandsTest, AnnouncementReachesEveryAccountOnce) {
    ASSERT_EQ(cloudadmin::kExitOk, admin({"create", "bob"}, "pw\n").code);
    ASSERT_EQ(cloudadmin::kExitOk, admin({"create", "carol"}, "pw\n").code);
    Outcome posted = admin({"announce", "--from", "IT desk", "Maintenance tonight"});
    ASSERT_EQ(cloudadmin::kExitOk, posted.code) << posted.err;
    ASSERT_EQ(cloudadmin::kExitOk, admin({"announce"}, "Read from input\r\n").code);

    auto cloud = store();
    tomrel::cloud::MessageTable messages(cloud);
    for (const char* login : {"bob", "carol"}) {
        tomrel::cloud::AccountRecord account;
        ASSERT_EQ(0, cloud->findAccount(login, account));
        std::list<tomrel::cloud::MessageRow> rows;
        int64_t total = 0;
        ASSERT_EQ(0, messages.list(account.id, 0, 0, rows, total));
        ASSERT_EQ(2, total) << login;
        EXPECT_EQ("Read from input", rows.front().title);
        EXPECT_EQ("Maintenance tonight", rows.back().title);
        EXPECT_EQ("IT desk", rows.back().senderName);
        EXPECT_EQ(tomrel::cloud::kMessageAnnouncement, rows.back().kind);
    }
}

TEST_F(ReleaseCommandsTest, EmptyOrMalformedAnnouncementsAreRefused) {
    EXPECT_EQ(cloudadmin::kExitFailure, admin({"announce"}, "\n").code);
    EXPECT_EQ(cloudadmin::kExitFailure, admin({"announce", "--from", "", "x"}).code);
    EXPECT_EQ(cloudadmin::kExitUsage, admin({"announce", "one", "two"}).code);
    EXPECT_EQ(cloudadmin::kExitUsage, admin({"announce", "--from"}).code);
}

TEST_F(ReleaseCommandsTest, MailOutboxListsMailsWithoutTheirAccessCodes) {
    auto cloud = store();
    tomrel::cloud::MailOutbox outbox(cloud);
    tomrel::cloud::OutboxMail first;
    first.senderId = 7;
    first.senderName = "Alice";
    first.recipient = "bob@example.com";
    first.fileName = "report.docx";
    first.linkUrl = "http://cloud.example/p/abcdefgh";
    first.accessCode = "Secret42";
    first.message = "Here it is";
    ASSERT_EQ(0, outbox.post(first));
    tomrel::cloud::OutboxMail second = first;
    second.recipient = "carol@example.com";
    second.accessCode.clear();
    ASSERT_EQ(0, outbox.post(second));

    Outcome all = admin({"list-mail"});
    ASSERT_EQ(cloudadmin::kExitOk, all.code) << all.err;
    EXPECT_EQ(std::string::npos, all.out.find("Secret42"));
    EXPECT_NE(std::string::npos, all.out.find("to\tbob@example.com\n"));
    EXPECT_NE(std::string::npos, all.out.find("access code\tincluded\n"));
    EXPECT_NE(std::string::npos, all.out.find("access code\tnone\n"));
    EXPECT_NE(std::string::npos, all.out.find("link\thttp://cloud.example/p/abcdefgh\n"));
    EXPECT_LT(all.out.find("bob@"), all.out.find("carol@"));  // oldest first
    EXPECT_NE(std::string::npos, all.out.find("2 mails\n"));

    Outcome one = admin({"list-mail", "--to", "carol@example.com"});
    ASSERT_EQ(cloudadmin::kExitOk, one.code);
    EXPECT_EQ(std::string::npos, one.out.find("bob@"));
    EXPECT_NE(std::string::npos, one.out.find("1 mail\n"));
    EXPECT_EQ(cloudadmin::kExitUsage, admin({"list-mail", "extra"}).code);
}

}  // namespace
