/*
 * Checks which file names count as having a listed extension, first against lists given directly,
 * then through the thumbnail and openable checks, whose lists come from defaults or from the
 * user's settings.
 */
#include "foundation/ExtensionLists.h"

#include <gtest/gtest.h>

#include "foundation/tests/UserConfigFixture.h"

using orvane::testing::UserConfigFixture;

namespace {

// Case and blanks around an entry are ignored, but the text after the last dot must equal a whole
// entry: "pe" is not found inside "jpeg", and "a.jpg.txt" counts as txt. The empty extension of
// "a." must not match the empty entry in "jpg;;png".
TEST(ExtensionLists, WholeEntriesOfTheList) {
    struct Case {
        const wchar_t* name;
        const wchar_t* list;
        bool expected;
    } cases[] = {
        {L"photo.jpg", L"jpg;jpeg;png", true},
        {L"PHOTO.JPEG", L"jpg;jpeg;png", true},
        {L"photo.JPG", L"JPG; Png ", true},
        {L"a.png", L"JPG; Png ", true},
        {L"a.pe", L"jpg;jpeg;png", false},
        {L"a.g", L"jpg;jpeg;png", false},
        {L"a.oc", L"doc;docx", false},
        {L"a.jpg.txt", L"jpg;jpeg;png", false},
        {L"jpg", L"jpg;jpeg;png", false},
        {L"a.", L"jpg;;png", false},
        {L"", L"jpg", false},
        {L"a.jpg", L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.name) + L" in " + c.list);
        EXPECT_EQ(c.expected, hasListedExtension(c.name, c.list));
    }
}

TEST(ExtensionLists, DefaultsAndUserSettings) {
    // Without a user the shipped defaults hold.
    EXPECT_TRUE(isThumbnailExt(L"a.gif"));
    EXPECT_FALSE(isThumbnailExt(L"a.doc"));
    EXPECT_TRUE(isOpenableExt(L"a.pptm"));
    EXPECT_FALSE(isOpenableExt(L"a.exe"));
    EXPECT_FALSE(isOpenableExt(L""));

    UserConfigFixture user(1234);
    // A user's list replaces the defaults, so gif drops out. An empty list counts as set and does
    // not bring the defaults back.
    user.writeConfig("[SETTINGS]\nThumbNameExt=tif;webp\nOpenNameExt=\n");
    EXPECT_TRUE(isThumbnailExt(L"scan.TIF"));
    EXPECT_FALSE(isThumbnailExt(L"a.gif"));
    EXPECT_FALSE(isOpenableExt(L"a.doc")) << "an empty list opens nothing";
}

}  // namespace
