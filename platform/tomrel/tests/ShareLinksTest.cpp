/*
 * Tests share links from creation to mailing: codes and addresses, the limit per node, saving,
 * access rights, and what is stored and mailed. A link starts out pending through
 * createShareLinkEx and is listed after its first setShareLink, while createShareLink makes one
 * that is listed at once. The tests act through the client's share manager and then look into the
 * same store, by SQL or through the mail outbox, to see what the cloud kept. Time comes from a
 * clock the tests hold still or move by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/tomrel/cloud/LinkRules.h"
#include "platform/tomrel/cloud/MailOutbox.h"
#include "platform/tomrel/cloud/SqlStatement.h"
#include "platform/tomrel/tests/ShareFixture.h"

namespace tomrel::testing {
namespace {

// Written out as numbers, so a changed result code shows up as a failing test; kNoRight is taken
// from the class instead.
constexpr int kBadArgument = -1000;
constexpr int kTooManyLinks = -1008;
constexpr int kLinkMissing = -9009;
constexpr int kNoRight = SyncFileSystemMgr::kNoRight;
constexpr int64_t kNowMs = 1790000000000;  // late 2026
// FILETIME counts steps of 100 ns: 86400 seconds times 10,000,000 gives this value. Link times use
// this unit, whereas clockMs counts milliseconds, so the two must not be added to each other.
constexpr int64_t kDay = 864000000000;     // FILETIME units

// Kept outside the fixture because setClock is given a plain function, which has no fixture object
// to read from.
int64_t clockMs = kNowMs;
int64_t fixedNow() { return clockMs; }

class ShareLinksTest : public ShareFixture {
protected:
    void SetUp() override {
        ShareFixture::SetUp();
        // A test may have moved the clock forward, so each one starts again from the same moment.
        clockMs = kNowMs;
        cloud::CloudStore::setClock(fixedNow);
    }
    void TearDown() override {
        // The clock is set for the whole CloudStore class, not for one store, so leaving it in
        // place would carry the fixed time into later tests of the process.
        cloud::CloudStore::setClock(nullptr);
        ShareFixture::TearDown();
    }

    // Built from kNowMs and not from clockMs, so it stays at the starting moment even in a test
    // that advances the clock.
    static int64_t now() { return cloud::fileTimeOfMs(kNowMs); }

    // Makes a link that holds a place on the node but is not listed until setShareLink saves it.
    // It checks with EXPECT because ASSERT cannot be used in a function that returns a value.
    ShareLinkNode pendingLink(int64_t nodeId, const std::string& mode = "static") {
        ShareLinkNode link;
        EXPECT_EQ(0, share()->createShareLinkEx(nodeId, mode, link));
        return link;
    }

    // A time of -1 leaves that end of the validity open; the rules test shows that another
    // negative number, -5, is refused.
    static ShareLinkNodeEx settings(const std::string& role, const std::string& code = "",
                                    int64_t start = -1, int64_t end = -1) {
        ShareLinkNodeEx ex;
        ex.role = role;
        ex.plainAccessCode = code;
        ex.accessCodeMode = "static";
        ex.effectiveAt = start;
        ex.expireAt = end;
        return ex;
    }

    // Starts from the static settings and switches the mode. No access code is given, since in
    // this mode the cloud makes it.
    static ShareLinkNodeEx mailSettings(std::vector<std::string> emails) {
        ShareLinkNodeEx ex = settings("viewer");
        ex.accessCodeMode = "mail";
        ex.emails = std::move(emails);
        return ex;
    }

    std::vector<std::string> listedCodes(int64_t nodeId) {
        std::vector<ShareLinkNode> links;
        // Zero for both paging numbers does not mean an empty page: the concurrency test gets all
        // three links back this way.
        EXPECT_EQ(0, share()->listShareLinks(nodeId, 0, 0, links));
        std::vector<std::string> codes;
        for (const ShareLinkNode& link : links) {
            codes.push_back(link.linkCode);
        }
        return codes;
    }

    // Reads the column past the share manager, which would hand back the decrypted code. The
    // store's lock is held until the text has been copied out.
    std::string storedCode(const std::string& linkCode) {
        cloud::CloudStore::Lock lock(*store_);
        cloud::SqlStatement statement(lock.db(), "SELECT access_code FROM links WHERE code=?1");
        statement.bind(1, linkCode);
        EXPECT_TRUE(statement.step());
        return statement.textAt(0);
    }

    std::vector<cloud::OutboxMail> outbox() {
        std::vector<cloud::OutboxMail> mails;
        EXPECT_EQ(0, cloud::MailOutbox(store_).list("", mails));
        return mails;
    }

    // Fills the request with values that differ from the stored link. The mail tests can then tell
    // which fields the cloud takes from the request and which it looks up itself; the link is
    // found by its URL.
    MailRequest mailFor(const ShareLinkNode& link, const std::string& recipient) {
        MailRequest mail;
        mail.recipient = recipient;
        mail.link.linkUrl = link.url;
        mail.link.message = "for you";
        mail.link.fileName = "forged.txt";
        mail.link.plainAccessCode = "forged";
        mail.link.effectiveAt = 1;
        mail.link.expireAt = 2;
        return mail;
    }
};

TEST_F(ShareLinksTest, ALinkHasARandomCodeAndTheServersAddress) {
    ShareLinkNode link;
    ASSERT_EQ(0, share()->createShareLink(folderId_, link));
    EXPECT_EQ(20u, link.linkCode.size());
    // Letters and digits alone, so the code can stand in a URL without escaping.
    EXPECT_TRUE(std::all_of(link.linkCode.begin(), link.linkCode.end(), ::isalnum));
    EXPECT_EQ("http://127.0.0.1:8080/p/" + link.linkCode, link.url);
    EXPECT_EQ("viewer", link.role);
    EXPECT_EQ("static", link.accessCodeMode);
    EXPECT_EQ(now(), link.createdAt);
    EXPECT_EQ(std::vector<std::string>{link.linkCode}, listedCodes(folderId_));

    ShareLinkNode other;
    ASSERT_EQ(0, share()->createShareLink(folderId_, other));
    EXPECT_NE(link.linkCode, other.linkCode);
    EXPECT_EQ("/p/" + link.linkCode, cloud::linkAddress("/api/v2", link.linkCode));
    EXPECT_EQ("https://h/x/p/c", cloud::linkAddress("https://h/x/api/v2/api", "c"));
    EXPECT_EQ("https://h/p/c", cloud::linkAddress("https://h", "c"));
}

TEST_F(ShareLinksTest, ANodeHasAtMostThreeLinks) {
    // Two pending links and one saved link fill the three places, which shows that unsaved links
    // count towards the limit. Both ways of creating a link are then refused.
    ShareLinkNode first = pendingLink(folderId_);
    pendingLink(folderId_);
    ShareLinkNode link;
    ASSERT_EQ(0, share()->createShareLink(folderId_, link));
    EXPECT_EQ(kTooManyLinks, share()->createShareLinkEx(folderId_, "static", link));
    EXPECT_EQ(kTooManyLinks, share()->createShareLink(folderId_, link));
    EXPECT_EQ(0, share()->createShareLink(fileId_, link)) << "the limit is per node";

    ASSERT_EQ(0, share()->deleteShareLink(folderId_, first.linkCode, ""));
    // Deleting one link frees its place at once, for a link of another mode too.
    EXPECT_EQ(0, share()->createShareLinkEx(folderId_, "mail", link));
    // With "all" no link code is needed. The file's link must survive, since the deletion covers
    // the links of the given node.
    ASSERT_EQ(0, share()->deleteShareLink(folderId_, "", "all"));
    EXPECT_TRUE(listedCodes(folderId_).empty());
    EXPECT_EQ(1u, listedCodes(fileId_).size());
}

TEST_F(ShareLinksTest, AnUnsavedLinkGivesUpItsPlaceAfterADay) {
    ShareLinkNode saved;
    ASSERT_EQ(0, share()->createShareLink(folderId_, saved));
    ShareLinkNode stale = pendingLink(folderId_);
    ShareLinkNode link;
    // The third place goes to a second pending link, so the node is full with one saved and two
    // unsaved links.
    ASSERT_EQ(0, share()->createShareLinkEx(folderId_, "static", link));
    // Half a day on, the pending links still hold their places, so the next creation must fail.
    clockMs += 12 * 3600 * 1000;
    EXPECT_EQ(kTooManyLinks, share()->createShareLinkEx(folderId_, "static", link));
    // 12 and 13 hours make 25, just past the day a pending link may wait. The creation now
    // succeeds, and the stale link can no longer be found by its code.
    clockMs += 13 * 3600 * 1000;
    EXPECT_EQ(0, share()->createShareLinkEx(folderId_, "static", link));
    EXPECT_EQ(kLinkMissing, share()->getLinkInfo(folderId_, stale.linkCode, link));
    EXPECT_EQ(0, share()->getLinkInfo(folderId_, saved.linkCode, link)) << "saved links stay";
}

// Four threads with two attempts each make eight creations on one node: three must succeed and
// five be refused. Were the counting of links and the insert not one step in the store, two
// threads could both see a free place and go over the limit.
TEST_F(ShareLinksTest, ConcurrentCreationsKeepTheLimit) {
    std::atomic<int> made{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2; ++i) {
                ShareLinkNode link;
                int result = share()->createShareLink(folderId_, link);
                (result == 0 ? made : refused)++;
                // A result other than success or the limit, such as a database error under
                // contention, must not pass as a refusal.
                EXPECT_TRUE(result == 0 || result == kTooManyLinks) << result;
            }
        });
    }
    // The counters and the list are final only once every thread has ended.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(3, made.load());
    EXPECT_EQ(5, refused.load());
    EXPECT_EQ(3u, listedCodes(folderId_).size());
}

TEST_F(ShareLinksTest, ALinkIsListedOnlyAfterItsFirstSave) {
    ShareLinkNode link = pendingLink(folderId_);
    EXPECT_TRUE(listedCodes(folderId_).empty());
    ShareLinkNode read;
    // A pending link is missing from the list but can be read by its code, so its settings can be
    // shown before the first save.
    ASSERT_EQ(0, share()->getLinkInfo(folderId_, link.linkCode, read));
    EXPECT_EQ(link.url, read.url);

    ShareLinkNode saved;
    ASSERT_EQ(0, share()->setShareLink(folderId_, link.linkCode, settings("previewer"), saved));
    EXPECT_EQ(std::vector<std::string>{link.linkCode}, listedCodes(folderId_));
    EXPECT_EQ("previewer", saved.role);

    // This is a second link that was never saved; the one above has been saved and would not show
    // the refusal.
    MailRequest mail = mailFor(pendingLink(folderId_), "dan@example.com");
    EXPECT_EQ(kLinkMissing, share()->sendEmail(mail)) << "an unsaved link is not mailed";
}

// Runs a table of settings against one link on a folder and one on a file. The cases share these
// two links, so an accepted case becomes the stored state the next one meets, and each row must
// hold whatever was saved before it.
TEST_F(ShareLinksTest, SettingsThatBreakTheLinkRulesAreRefused) {
    ShareLinkNode folderLink = pendingLink(folderId_);
    ShareLinkNode fileLink = pendingLink(fileId_);
    // Some rows need a second look. The hyphen is refused in the seven characters of abc-123 but
    // accepted in the eight of a1-B2+c., which also mix letter cases and marks. "Start after end"
    // has an end still to come, so the order alone refuses it; "end already past" is in order, so
    // the clock refuses it. Blanks around a mail address are accepted, a capital letter in its
    // domain is not.
    const struct {
        const char* what;
        bool onFile;
        ShareLinkNodeEx settings;
        int expected;
    } cases[] = {
        {"viewer", false, settings("viewer"), 0},
        {"upload and view on a folder", false, settings("uploadAndView"), 0},
        {"uploader on a file", true, settings("uploader"), kBadArgument},
        {"upload and view on a file", true, settings("uploadAndView"), kBadArgument},
        {"a member role", false, settings("editor"), kBadArgument},
        {"no role", false, settings(""), kBadArgument},
        {"typed code", false, settings("viewer", "abc123"), 0},
        {"typed code too short", false, settings("viewer", "ab12"), kBadArgument},
        {"typed code with a hyphen", false, settings("viewer", "abc-123"), kBadArgument},
        {"generated code", true, settings("viewer", "a1-B2+c."), 0},
        {"code with a blank", false, settings("viewer", "abc 1234"), kBadArgument},
        {"code too long", false, settings("viewer", std::string(33, 'a')), kBadArgument},
        {"unknown mode", false,
         [] {
             // A lambda builds this row because settings() always sets the mode to "static".
             ShareLinkNodeEx ex = settings("viewer");
             ex.accessCodeMode = "secret";
             return ex;
         }(),
         kBadArgument},
        {"validity", false, settings("viewer", "", now() - kDay, now() + kDay), 0},
        {"start only", false, settings("viewer", "", now(), -1), 0},
        {"start after end", false, settings("viewer", "", now() + 2 * kDay, now() + kDay),
         kBadArgument},
        {"end already past", false, settings("viewer", "", now() - 2 * kDay, now() - kDay),
         kBadArgument},
        {"other negative time", false, settings("viewer", "", -5, -1), kBadArgument},
        {"one mail address", false, mailSettings({" dan@example.com "}), 0},
        {"two mail addresses", false, mailSettings({"dan@example.com", "eve@example.com"}),
         kBadArgument},
        {"two addresses in one text", false, mailSettings({"dan@example.com;eve@example.com"}),
         kBadArgument},
        {"no mail address", false, mailSettings({}), kBadArgument},
        {"an invalid address", false, mailSettings({"dan@Example.com"}), kBadArgument},
    };
    for (const auto& c : cases) {
        const ShareLinkNode& link = c.onFile ? fileLink : folderLink;
        ShareLinkNode out;
        EXPECT_EQ(c.expected, share()->setShareLink(c.onFile ? fileId_ : folderId_, link.linkCode,
                                                    c.settings, out))
            << c.what;
    }
}

// A link is looked up by node and code together. A code of another node, an unknown code and an
// empty one all give the same result, so the answer does not reveal that a code exists elsewhere.
TEST_F(ShareLinksTest, ALinkCodeWorksOnlyWithItsOwnNode) {
    ShareLinkNode link = pendingLink(folderId_);
    ShareLinkNode out;
    EXPECT_EQ(kLinkMissing, share()->getLinkInfo(fileId_, link.linkCode, out));
    EXPECT_EQ(kLinkMissing, share()->setShareLink(fileId_, link.linkCode, settings("viewer"), out));
    EXPECT_EQ(kLinkMissing, share()->deleteShareLink(fileId_, link.linkCode, ""));
    EXPECT_EQ(kLinkMissing, share()->getLinkInfo(folderId_, "unknown", out));
    EXPECT_EQ(kLinkMissing, share()->getLinkInfo(folderId_, "", out));
    // Also proves that the deletion attempted through the file did not remove the folder's link.
    EXPECT_EQ(0, share()->getLinkInfo(folderId_, link.linkCode, out)) << "the link is still there";
}

// Tells three positions apart: a viewer sees the node but may not handle its links, an editor may,
// and a node that is not shared with the caller is reported as missing rather than forbidden.
TEST_F(ShareLinksTest, OnlyThoseWhoManageTheNodeSeeItsLinks) {
    ShareLinkNode link;
    ASSERT_EQ(0, share()->createShareLink(folderId_, link));
    ASSERT_EQ(0, shareWith(folderId_, {member(bob_.id, "viewer"), member(carol_.id, "editor")}));

    signInAs("bob");
    std::vector<ShareLinkNode> links;
    ShareLinkNode out;
    EXPECT_EQ(kNoRight, share()->listShareLinks(folderId_, 0, 0, links));
    EXPECT_EQ(kNoRight, share()->getLinkInfo(folderId_, link.linkCode, out));
    EXPECT_EQ(kNoRight, share()->createShareLink(folderId_, out));
    EXPECT_EQ(kNoRight, share()->deleteShareLink(folderId_, "", "all"));
    EXPECT_EQ(kNoRight, share()->sendEmail(mailFor(link, "dan@example.com")));
    // The file was never shared with bob, so he must not learn that it exists.
    EXPECT_EQ(SyncFileSystemMgr::kNodeMissing, share()->createShareLink(fileId_, out));

    signInAs("carol");
    EXPECT_EQ(0, share()->listShareLinks(folderId_, 0, 0, links));
    // One link is left, so bob's refused attempt to delete all of them changed nothing.
    EXPECT_EQ(1u, links.size());
    // Negative paging numbers are refused even for someone who has the right to list.
    EXPECT_EQ(kBadArgument, share()->listShareLinks(folderId_, -1, 0, links));
    EXPECT_EQ(kBadArgument, share()->listShareLinks(folderId_, 0, -1, links));
}

TEST_F(ShareLinksTest, AccessCodesAreStoredEncrypted) {
    ShareLinkNode link = pendingLink(folderId_);
    ShareLinkNode saved;
    ASSERT_EQ(
        0, share()->setShareLink(folderId_, link.linkCode, settings("viewer", "Secret42"), saved));
    EXPECT_EQ("Secret42", saved.plainAccessCode);
    std::string stored = storedCode(link.linkCode);
    // Without this check an empty column would pass the next line and look like an encrypted code.
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(std::string::npos, stored.find("Secret42"));

    ShareLinkNode read;
    ASSERT_EQ(0, share()->getLinkInfo(folderId_, link.linkCode, read));
    EXPECT_EQ("Secret42", read.plainAccessCode);

    // mailFor puts "forged" into the request's code, so the "Secret42" found in the outbox must
    // have been decrypted from the stored link.
    ASSERT_EQ(0, share()->sendEmail(mailFor(read, "dan@example.com")));
    ASSERT_EQ(1u, outbox().size());
    EXPECT_EQ("Secret42", outbox()[0].accessCode);
    // MailOutbox returns the code in plain text, so the table itself is searched. The lock is held
    // to the end of the test, which is why this comes after the calls on share() and outbox().
    cloud::CloudStore::Lock lock(*store_);
    cloud::SqlStatement raw(lock.db(),
                            "SELECT COUNT(*) FROM mail_outbox WHERE access_code"
                            " LIKE '%Secret42%'");
    ASSERT_TRUE(raw.step());
    EXPECT_EQ(0, raw.int64At(0)) << "the outbox keeps the code encrypted too";
}

TEST_F(ShareLinksTest, AMailTakesCodeAndValidityFromTheStoredLink) {
    ShareLinkNode link = pendingLink(folderId_);
    ShareLinkNode saved;
    ASSERT_EQ(0, share()->setShareLink(folderId_, link.linkCode,
                                       settings("viewer", "abc123", now(), now() + kDay), saved));
    // The request carries a forged file name, code and validity (1 and 2). The expectations below
    // want the stored code, the stored times and the folder's real name; the message is the text
    // that comes from the sender.
    MailRequest mail = mailFor(saved, "dan@example.com");
    ASSERT_EQ(0, share()->sendEmail(mail));

    std::vector<cloud::OutboxMail> mails = outbox();
    ASSERT_EQ(1u, mails.size());
    EXPECT_EQ("dan@example.com", mails[0].recipient);
    EXPECT_EQ("abc123", mails[0].accessCode);
    EXPECT_EQ(now(), mails[0].effectiveAt);
    EXPECT_EQ(now() + kDay, mails[0].expireAt);
    EXPECT_EQ("Projects", mails[0].fileName);
    EXPECT_EQ(saved.url, mails[0].linkUrl);
    EXPECT_EQ("for you", mails[0].message);
    EXPECT_EQ(account().id, mails[0].senderId);

    // mailFor leaves the type at its default, which sendEmail accepted above, so in the third row
    // the type alone causes the refusal.
    const struct {
        const char* what;
        std::string recipient;
        std::string type;
    } refused[] = {
        {"no address", "", "link"},
        {"two addresses", "dan@example.com;eve@example.com", "link"},
        {"another kind", "dan@example.com", "share"},
    };
    for (const auto& c : refused) {
        MailRequest bad = mailFor(saved, c.recipient);
        bad.type = c.type;
        EXPECT_EQ(kBadArgument, share()->sendEmail(bad)) << c.what;
    }
    MailRequest unknown = mailFor(saved, "dan@example.com");
    unknown.link.linkUrl = "http://127.0.0.1:8080/p/unknown";
    EXPECT_EQ(kLinkMissing, share()->sendEmail(unknown));
    // Still the one mail from above: none of the refused requests left anything in the outbox.
    EXPECT_EQ(1u, outbox().size());
}

// In "mail" mode the cloud makes the code and keeps it from the person sharing; it appears only in
// mail to the address saved with the link.
TEST_F(ShareLinksTest, ADynamicCodeIsMadeByTheCloudForOneAddress) {
    ShareLinkNode link = pendingLink(folderId_, "mail");
    ShareLinkNode saved;
    ASSERT_EQ(0, share()->setShareLink(folderId_, link.linkCode, mailSettings({"dan@example.com"}),
                                       saved));
    EXPECT_EQ("mail", saved.accessCodeMode);
    EXPECT_TRUE(saved.plainAccessCode.empty()) << "a mailed code is not shown";
    EXPECT_EQ(std::vector<std::string>{"dan@example.com"}, saved.emails);

    ASSERT_EQ(0, share()->sendEmail(mailFor(saved, "dan@example.com")));
    // Mailing the link to another address succeeds, but that mail comes without the code.
    ASSERT_EQ(0, share()->sendEmail(mailFor(saved, "eve@example.com")));
    std::vector<cloud::OutboxMail> mails = outbox();
    ASSERT_EQ(2u, mails.size());
    EXPECT_EQ(8u, mails[0].accessCode.size());
    EXPECT_TRUE(cloud::isValidAccessCode(mails[0].accessCode));
    EXPECT_TRUE(mails[1].accessCode.empty()) << "the code goes to its own address only";

    // Saving again for the same address keeps the code already mailed.
    ASSERT_EQ(0, share()->setShareLink(folderId_, link.linkCode, mailSettings({"dan@example.com"}),
                                       saved));
    ASSERT_EQ(0, share()->sendEmail(mailFor(saved, "dan@example.com")));
    // The outbox lists the oldest mail first: dan, eve, then dan again, so index 2 is the mail
    // sent after the second save. A new code here would make the one dan already has useless.
    EXPECT_EQ(mails[0].accessCode, outbox()[2].accessCode);
}

TEST_F(ShareLinksTest, RememberedMailMessages) {
    MailMsgInfo info;
    // Asking before anything was remembered is no error; it gives an empty message.
    ASSERT_EQ(0, share()->getMailMsgInfo(folderId_, "link", info));
    EXPECT_TRUE(info.message.empty());

    MailMsgInfo remembered;
    remembered.type = "link";
    remembered.message = "the latest plans";
    ASSERT_EQ(0, share()->setMailMsgInfo(folderId_, remembered));
    ASSERT_EQ(0, share()->getMailMsgInfo(folderId_, "link", info));
    EXPECT_EQ("the latest plans", info.message);
    EXPECT_EQ(folderId_, info.nodeId);
    EXPECT_EQ("link", info.type);
    // info still holds the link message from the call above, so an empty text here shows that the
    // call overwrites it.
    ASSERT_EQ(0, share()->getMailMsgInfo(folderId_, "share", info));
    EXPECT_TRUE(info.message.empty()) << "share and link messages are apart";

    EXPECT_EQ(kBadArgument, share()->getMailMsgInfo(folderId_, "fax", info));
    // One byte over the limit, the shortest message that must be refused.
    remembered.message = std::string(cloud::kMaxMailMessageBytes + 1, 'x');
    EXPECT_EQ(kBadArgument, share()->setMailMsgInfo(folderId_, remembered));

    signInAs("bob");
    // The folder was never shared with bob, so the answer is a missing node, not a missing right.
    EXPECT_EQ(SyncFileSystemMgr::kNodeMissing, share()->getMailMsgInfo(folderId_, "link", info));
}

TEST_F(ShareLinksTest, ServerConfigTellsWhetherCodesAreGenerated) {
    ServerSysConfig config;
    ASSERT_EQ(0, share()->getServerConfig(config));
    EXPECT_EQ(0, config.accessCodeGenerated);
    // The setting is changed in the store while the client stays signed in; the next call must
    // already report it, so the value may not be kept from the first one.
    ASSERT_EQ(0, store_->setSetting("link.accessCodeGenerated", "1"));
    ASSERT_EQ(0, share()->getServerConfig(config));
    EXPECT_EQ(1, config.accessCodeGenerated);
}

}  // namespace
}  // namespace tomrel::testing
