// The picture command over the shipped skins: each builds, paints at its window's size and
// finds every image it names.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/duilib/UILog.h"
#include "testing/TestEnvironment.h"
#include "tools/skinpicture/SkinPicture.h"

namespace fs = std::filesystem;

namespace {

// Looks only at the files directly in each language's folder. A missing folder throws, which fails
// the test instead of shortening the list.
std::vector<fs::path> shippedSkins() {
    std::vector<fs::path> skins;
    for (const char* language : {"en", "ch"}) {
        const fs::path folder = fs::path(orvane::testing::sourceDir()) / "resources" / "skin" / language;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".xml") skins.push_back(entry.path());
        }
    }
    return skins;
}

// Item templates (list rows, tiles) are built into a window's list, not shown alone.
bool isWindowSkin(const fs::path& skin) {
    return orvane::testing::readFile(skin.string()).find("<Window") != std::string::npos;
}

}  // namespace

// Builds and paints each window skin of both languages, then expects that no log line mentioning
// an image came up on the way.
TEST(SkinPicture, EveryShippedSkinPaintsWithAllItsImages) {
    std::vector<std::wstring> log;
    DuiLib::SetLogSink([&log](const std::wstring& line) {
        if (line.find(L"image") != std::wstring::npos) log.push_back(line);
    });
    const std::vector<fs::path> skins = shippedSkins();
    // Without this, an empty list would skip the loop and pass with nothing painted.
    ASSERT_FALSE(skins.empty());
    orvane::testing::TempDir out("pictures");
    for (const fs::path& skin : skins) {
        if (!isWindowSkin(skin)) continue;
        SCOPED_TRACE(skin.string());
        skinpicture::Request request;
        request.skinFile = skin.string();
        // The language folder leads the name, so en/login.xml gives en_login.png and a skin of the
        // same name in ch does not overwrite it.
        request.pictureFile = out.file(skin.parent_path().filename().string() + "_" + skin.stem().string() + ".png");
        request.dumpTree = true;
        const skinpicture::Result result = skinpicture::writeSkinPicture(request);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_TRUE(orvane::testing::fileExists(request.pictureFile));
        EXPECT_GT(result.width, 0);
        EXPECT_GT(result.height, 0);
        // Shows that dumpTree reached the result with control positions in it.
        EXPECT_NE(result.tree.find("pos="), std::string::npos);
    }
    EXPECT_TRUE(log.empty()) << (log.empty() ? "" : std::string(log[0].begin(), log[0].end()));
    DuiLib::SetLogSink(nullptr);
}

// Searches the skins' text without building them, so it also covers the item templates that the
// painting test skips.
TEST(SkinPicture, EveryImageASkinNamesIsShipped) {
    // The first group is the path below the image folder: "..\Image\Button\ok.png" gives
    // "Button\ok.png", looked up as Button/ok.png under images.
    const std::regex named("\\.\\.\\\\[Ii]mage\\\\([A-Za-z0-9_\\\\]+\\.(png|gif))");
    const fs::path images = fs::path(orvane::testing::sourceDir()) / "resources" / "skin" / "Image";
    for (const fs::path& skin : shippedSkins()) {
        const std::string text = orvane::testing::readFile(skin.string());
        for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it) {
            std::string relative = (*it)[1];
            // The host separates folders with a slash; a backslash would count as part of the file
            // name.
            for (char& c : relative) {
                if (c == '\\') c = '/';
            }
            EXPECT_TRUE(fs::exists(images / relative)) << skin << " names " << relative;
        }
    }
}

TEST(SkinPicture, ABadSkinOrCommandLineIsRefusedWithAReason) {
    orvane::testing::TempDir dir("bad");
    orvane::testing::writeFile(dir.file("broken.xml"), "<Window size=\"10,10\"><Label");
    struct Case {
        std::string skin;
        std::string expected;
    };
    // The two cases stop at different steps: none.xml is never written and fails the file check,
    // while broken.xml exists, passes that check and fails in the build.
    const Case cases[] = {
        {dir.file("none.xml"), "no skin file"},
        {dir.file("broken.xml"), "does not build"},
    };
    for (const Case& c : cases) {
        skinpicture::Request request;
        request.skinFile = c.skin;
        request.pictureFile = dir.file("out.png");
        const skinpicture::Result result = skinpicture::writeSkinPicture(request);
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
    }
    // Arrays rather than literals, because run takes char** and a string literal does not convert
    // to char*.
    char program[] = "orvane-skin-picture";
    char only[] = "skin.xml";
    char* argv[] = {program, only};
    // One path leaves the count at 1, so run answers 2 before it looks for the skin file.
    EXPECT_EQ(skinpicture::run(2, argv), 2);
}
