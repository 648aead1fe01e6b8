// Thumbnails of pictures stored in a temporary embedded cloud.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "platform/stashwell/ThumbMgr.h"
#include "platform/tomrel/NotifyMgr.h"
#include "platform/tomrel/cloud/NodeTable.h"
#include "platform/tomrel/tests/CloudFixture.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/Unicode.h"

namespace {

using namespace tomrel::cloud;

// Keeps p0 of each 222 command in arrival order. Adding and reading both take the mutex, so a
// command may arrive on another thread while the test reads the list.
class KeyRecorder : public NotifyReceiver {
public:
    void onNotify(const NotifyCommand& command) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (command.code == 222) keys.push_back(win32::toUtf8(command.p0));
    }
    // Returns a copy made under the lock and does not empty the list, so a second call gives the
    // earlier keys again.
    std::vector<std::string> taken() {
        std::lock_guard<std::mutex> lock(mutex);
        return keys;
    }
    std::mutex mutex;
    std::vector<std::string> keys;
};

class ThumbMgrCloudTest : public tomrel::testing::CloudStoreFixture {
protected:
    void SetUp() override {
        CloudStoreFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before ctx() is used.
        if (HasFatalFailure()) return;
        ctx()->getNotifyMgr()->addReceiver(&recorder);
    }
    void TearDown() override {
        // The order matters: pending thumbnail work ends first, then the recorder leaves the
        // notify manager, and only then does the fixture take the cloud down. The recorder is a
        // member of the test, so it must not stay registered after the test object is gone.
        ThumbMgr::getInstance()->waitIdle();
        ctx()->getNotifyMgr()->removeReceiver(&recorder);
        CloudStoreFixture::TearDown();
    }

    // Writes the bytes as a new blob and adds a file node for it under parent 0 of the owner's
    // space. A failed insert is recorded by EXPECT but does not stop the test, and row.id is
    // returned either way.
    int64_t storeFile(int64_t owner, const std::wstring& name, const std::vector<char>& bytes) {
        const int64_t blob = store_->newBlobId();
        // The stream is a temporary that closes at the end of this statement, so the content is on
        // disk before the row that refers to it is added.
        std::ofstream(store_->blobPath(blob), std::ios::binary).write(bytes.data(), bytes.size());
        NodeRow row;
        EXPECT_EQ(0, NodeTable(store_).addFileVersion(owner, 0, name, bytes.size(), blob,
                                                      currentFileTime(), row));
        return row.id;
    }

    // Encodes a plain grey RGB picture in memory. Each pixel takes 3 bytes and each row width * 3,
    // so 200 x 100 needs 60000 bytes. The callback appends, so the output may come in one piece or
    // several.
    static std::vector<char> png(int width, int height) {
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3, 0x80);
        std::vector<char> out;
        stbi_write_png_to_func(
            [](void* context, void* data, int size) {
                auto* bytes = static_cast<std::vector<char>*>(context);
                bytes->insert(bytes->end(), static_cast<char*>(data),
                              static_cast<char*>(data) + size);
            },
            &out, width, height, 3, pixels.data(), width * 3);
        return out;
    }

    // Translates the Windows path to a host path and reads only the picture's header for its size.
    // A failed ASSERT leaves this helper, not the calling test.
    static void expectPicture(const std::string& windowsPath, int width, int height) {
        std::string host;
        ASSERT_EQ(0u, win32::toHostPath(win32::fromUtf8(windowsPath), host));
        int w = 0, h = 0, channels = 0;
        ASSERT_TRUE(stbi_info(host.c_str(), &w, &h, &channels)) << host;
        EXPECT_EQ(width, w);
        EXPECT_EQ(height, h);
    }

    // Owner 5, node 12 and size 1 give "5_12_1".
    std::string key(int64_t owner, int64_t node, int size) {
        return std::to_string(owner) + "_" + std::to_string(node) + "_" + std::to_string(size);
    }

    KeyRecorder recorder;
};

TEST_F(ThumbMgrCloudTest, PictureGetsSmallAndLargeThumbnailsAnnouncedByKey) {
    ThumbMgr* thumbs = ThumbMgr::getInstance();
    const int64_t me = account().id;
    const int64_t picture = storeFile(me, L"Wide.PNG", png(200, 100));

    // The first call for each size has nothing to return yet. The results exist after waitIdle,
    // and the keys are expected in the order of the calls.
    EXPECT_TRUE(thumbs->getThumbPath(me, picture, ThumbMgr::kSmall).empty());
    EXPECT_TRUE(thumbs->getThumbPath(me, picture, ThumbMgr::kLarge).empty());
    thumbs->waitIdle();
    EXPECT_EQ((std::vector<std::string>{key(me, picture, 0), key(me, picture, 1)}),
              recorder.taken());

    const std::string small = thumbs->requestThumb(key(me, picture, 0));
    ASSERT_FALSE(small.empty());
    EXPECT_EQ(win32::fromUtf8(small), thumbs->getThumbPath(me, picture, ThumbMgr::kSmall));
    // The longer side becomes 32 and the ratio stays: 200 / 32 = 6.25 and 100 / 6.25 = 16. The
    // large one below has 96 as its longer side, so 100 * 96 / 200 = 48.
    expectPicture(small, 32, 16);
    std::string host;
    ASSERT_EQ(0u, win32::toHostPath(win32::fromUtf8(small), host));
    // The folder that holds the thumbnail must be open to its owner alone.
    EXPECT_EQ(std::filesystem::perms::owner_all,
              std::filesystem::status(std::filesystem::path(host).parent_path()).permissions());
    expectPicture(thumbs->requestThumb(key(me, picture, 1)), 96, 48);

    // A small picture is kept at its size.
    const int64_t icon = storeFile(me, L"icon.bmp", png(10, 20));  // the content decides
    thumbs->getThumbPath(me, icon, ThumbMgr::kLarge);
    thumbs->waitIdle();
    expectPicture(thumbs->requestThumb(key(me, icon, 1)), 10, 20);
}

TEST_F(ThumbMgrCloudTest, NoThumbnailForOtherFilesFoldersOrNodesOutOfReach) {
    ThumbMgr* thumbs = ThumbMgr::getInstance();
    const int64_t me = account().id;
    AccountRecord bob;
    ASSERT_EQ(0, store_->createAccount("bob", "Bob", "pw-bob", bob));
    NodeRow folder;
    folder.ownerId = me;
    folder.parentId = 0;
    folder.name = L"Pictures";
    folder.type = 0;
    ASSERT_EQ(0, NodeTable(store_).createFolder(folder, false));

    const std::string text = "just some words";
    const std::vector<char> garbage(text.begin(), text.end());
    struct Case {
        const char* what;
        int64_t owner;
        int64_t node;
    };
    // The text file and the damaged picture hold the same bytes and differ only in their
    // extension. The last two cases use valid pictures, so only the owner asked for can make them
    // fail.
    const Case cases[] = {
        {"text file", me, storeFile(me, L"notes.txt", garbage)},
        {"damaged picture", me, storeFile(me, L"broken.png", garbage)},
        {"folder", me, folder.id},
        {"no such node", me, 987654},
        {"another user's picture", bob.id, storeFile(bob.id, L"bob.png", png(40, 40))},
        {"the node asked for under the wrong space", bob.id,
         storeFile(me, L"mine.png", png(40, 40))},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(thumbs->getThumbPath(c.owner, c.node, ThumbMgr::kSmall).empty()) << c.what;
    }
    thumbs->waitIdle();
    EXPECT_TRUE(recorder.taken().empty());
    for (const Case& c : cases) {
        EXPECT_TRUE(thumbs->requestThumb(key(c.owner, c.node, 0)).empty()) << c.what;
        EXPECT_TRUE(thumbs->getThumbPath(c.owner, c.node, ThumbMgr::kSmall).empty()) << c.what;
    }
    thumbs->waitIdle();
    EXPECT_TRUE(recorder.taken().empty());  // given up once, not asked again
}

TEST_F(ThumbMgrCloudTest, MalformedKeysFindNothing) {
    ThumbMgr* thumbs = ThumbMgr::getInstance();
    const int64_t me = account().id;
    const int64_t picture = storeFile(me, L"a.png", png(8, 8));
    // A real thumbnail is made first, so an empty answer below comes from the form of the key and
    // not from a missing picture.
    thumbs->getThumbPath(me, picture, ThumbMgr::kSmall);
    thumbs->waitIdle();
    ASSERT_FALSE(thumbs->requestThumb(key(me, picture, 0)).empty());
    const std::string base = std::to_string(me) + "_" + std::to_string(picture);
    // With owner 5 and node 12 these are an empty key, "5_12", "5_12_2", "5_12_0_", "5_12_0/../x",
    // "-1_5_12_0", "_12_0" and "5_12_ 0".
    for (const std::string& bad :
         {std::string(), base, base + "_2", base + "_0_", base + "_0/../x", "-1_" + base + "_0",
          "_" + std::to_string(picture) + "_0", base + "_ 0"}) {
        EXPECT_TRUE(thumbs->requestThumb(bad).empty()) << bad;
    }
    // A negative owner finds nothing, although this node already has its small thumbnail.
    EXPECT_TRUE(thumbs->getThumbPath(-1, picture, 0).empty());
}

}  // namespace
