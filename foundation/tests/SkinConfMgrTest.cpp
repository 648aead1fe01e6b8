/*
 * Checks how an icon table, read from a file of XML-like lines, turns a file or folder into the
 * path of a picture. tableOf writes the table text into the sandbox and then has SkinConfMgr load
 * it, so most tests run on content they choose, while the last one takes the process-wide table.
 * Lookups come in a small and a large form, and what the table does not list ends at a default
 * picture.
 */
#include "foundation/SkinConfMgr.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/InstallFolder.h"
#include "testing/TestEnvironment.h"

using orvane::testing::InstallFolder;
using Orvane::SkinConfMgr;

namespace {

// Ends in a backslash because the expected paths are made by plain concatenation. C:\skin\Image
// here and home/skin/Image in the sandbox have to name the same folder, or create would not find
// what tableOf wrote.
const std::wstring kImages = L"C:\\skin\\Image\\";

// The file has to be written before create is called, since the content is expected to be in the
// table that create returns. The caller owns the table.
std::unique_ptr<SkinConfMgr> tableOf(const std::string& content) {
    orvane::testing::writeFile(orvane::testing::sandboxDir() + "/home/skin/Image/skinConf.ini", content);
    return SkinConfMgr::create(kImages + L"skinConf.ini", kImages);
}

// Holds the awkward forms on purpose: entries before and between the FileIconInfos blocks, which
// must be ignored, two blocks that both count, a second "doc" entry that must lose to the first,
// attributes in swapped order, and an entry with an empty type.
const char kTable[] =
    "<SkinConf>\r\n"
    "<FileIcon FileType=\"exe\" IconPath=\"outside.png\" BigIconPath=\"outside72.png\"/>\r\n"
    "<FileIconInfos>\r\n"
    "<FileIcon FileType=\"folder\" IconPath=\"icon\\folder32.png\" BigIconPath=\"icon\\folder72.png\"/>\r\n"
    "<FileIcon FileType=\"doc\" BigIconPath=\"icon\\word72.png\" IconPath=\"icon\\word32.png\"/>\r\n"
    "<FileIcon FileType=\"doc\" IconPath=\"second.png\" BigIconPath=\"second72.png\"/>\r\n"
    "<FileIcon FileType=\"\" IconPath=\"empty.png\" BigIconPath=\"empty72.png\"/>\r\n"
    "</FileIconInfos>\r\n"
    "<FileIcon FileType=\"pdf\" IconPath=\"between.png\" BigIconPath=\"between72.png\"/>\r\n"
    "<FileIconInfos>\r\n"
    "<FileIcon FileType=\"disk\" IconPath=\"icon\\disk32.png\" BigIconPath=\"icon\\disk72.png\"/>\r\n"
    "<FileIcon FileType=\"txt\" IconPath=\"icon\\txt32.png\" BigIconPath=\"icon\\txt72.png\"/>\r\n"
    "</FileIconInfos>\r\n"
    "</SkinConf>\r\n";

// Bit 4 of the flags marks a shared item: 4 | 2 still counts as shared, 2 alone does not. For an
// unshared item the kind wins over the extension, so a.doc of kind "disk" gets the disk picture.
// For a shared file the extension wins, and only shared folders get share pictures.
TEST(SkinConfMgr, ListAndTileIcons) {
    auto table = tableOf(kTable);
    struct Case {
        const char* what;
        int isFile;
        const wchar_t* name;
        int flags;
        const wchar_t* kind;
        const wchar_t* small;
        const wchar_t* large;
    } cases[] = {
        {"extension", 1, L"Plan.doc", 0, L"", L"icon\\word32.png", L"icon\\word72.png"},
        {"extension in any case", 1, L"PLAN.DoC", 0, L"", L"icon\\word32.png", L"icon\\word72.png"},
        {"last dot counts", 1, L"a.doc.txt", 0, L"", L"icon\\txt32.png", L"icon\\txt72.png"},
        {"no dot", 1, L"README", 0, L"", L"icon\\icon_defualt.png", L"icon\\icon_defualt_large.png"},
        {"unknown extension", 1, L"x.xyz", 0, L"", L"icon\\icon_defualt.png", L"icon\\icon_defualt_large.png"},
        {"entry outside a block", 1, L"setup.exe", 0, L"", L"icon\\icon_defualt.png",
         L"icon\\icon_defualt_large.png"},
        {"entry between blocks", 1, L"a.pdf", 0, L"", L"icon\\icon_defualt.png", L"icon\\icon_defualt_large.png"},
        {"plain folder", 0, L"Docs", 0, L"", L"icon\\folder32.png", L"icon\\folder72.png"},
        {"folder named like a file", 0, L"Docs.txt", 0, L"", L"icon\\folder32.png", L"icon\\folder72.png"},
        {"computer folder", 0, L"PC", 0, L"computer", L"icon\\icon_folderpc32.png", L"icon\\icon_folderpc72.png"},
        {"unshared file of kind disk", 1, L"a.doc", 0, L"disk", L"icon\\icon_folderdisk32.png",
         L"icon\\icon_folderdisk72.png"},
        {"shared file keeps its extension", 1, L"a.doc", 4, L"", L"icon\\word32.png", L"icon\\word72.png"},
        {"shared file of kind computer", 1, L"a.doc", 4, L"computer", L"icon\\word32.png", L"icon\\word72.png"},
        {"shared plain folder", 0, L"Docs", 4, L"", L"icon\\icon_folder_share.png",
         L"icon\\icon_folder_share_large.png"},
        {"shared computer folder", 0, L"PC", 4 | 2, L"computer", L"icon\\icon_share_folderpc32.png",
         L"icon\\icon_share_folderpc72.png"},
        {"shared disk folder", 0, L"D", 4, L"disk", L"icon\\icon_share_folderdisk32.png",
         L"icon\\icon_share_folderdisk72.png"},
        {"other flags are not shared", 0, L"Docs", 2, L"", L"icon\\folder32.png", L"icon\\folder72.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(kImages + c.small, table->getFileIcon(c.isFile, c.name, c.flags, c.kind));
        EXPECT_EQ(kImages + c.large, table->getLargeFileIcon(c.isFile, c.name, c.flags, c.kind));
    }
}

// For a file the extension decides and the last number is ignored: a.DOC with 2 still gives the
// word picture. For a folder that number picks the table entry, 0 for "folder", 1 for "computer"
// and 2 for "disk", and 9 matches none.
TEST(SkinConfMgr, IconsByType) {
    auto table = tableOf(kTable);
    EXPECT_EQ(kImages + L"icon\\word32.png", table->getIconByType(1, L"a.DOC", 2));
    EXPECT_EQ(kImages + L"icon\\folder32.png", table->getIconByType(0, L"x", 0));
    EXPECT_EQ(kImages + L"icon\\disk32.png", table->getIconByType(0, L"x", 2));
    // "computer" has no entry in this table: the default picture.
    EXPECT_EQ(kImages + L"icon\\icon_defualt.png", table->getIconByType(0, L"x", 1));
    EXPECT_EQ(kImages + L"icon\\icon_defualt.png", table->getIconByType(0, L"x", 9));

    EXPECT_EQ(kImages + L"icon\\word72.png", table->getLargeIconByType(1, L"a.doc"));
    EXPECT_EQ(kImages + L"icon\\folder72.png", table->getLargeIconByType(0, L"a.doc"));

    EXPECT_FALSE(table->isUnknownType(L"doc"));
    EXPECT_FALSE(table->isUnknownType(L"TXT"));
    // "exe" is listed only outside a block, so it stays unknown. The empty type stays unknown
    // although a block does list it.
    EXPECT_TRUE(table->isUnknownType(L"exe"));
    EXPECT_TRUE(table->isUnknownType(L""));
}

// An absent file still yields a usable table. Plain folders then lose their picture too, because
// it comes from the "folder" entry, while the computer picture needs no entry.
TEST(SkinConfMgr, MissingFileGivesDefaultPictures) {
    auto table = SkinConfMgr::create(kImages + L"absent.ini", kImages);
    EXPECT_EQ(kImages + L"icon\\icon_defualt.png", table->getFileIcon(1, L"a.doc", 0, L""));
    EXPECT_EQ(kImages + L"icon\\icon_defualt_large.png", table->getLargeFileIcon(0, L"Docs", 0, L""));
    EXPECT_EQ(kImages + L"icon\\icon_folderpc32.png", table->getFileIcon(0, L"PC", 0, L"computer"));
    EXPECT_TRUE(table->isUnknownType(L"doc"));
    EXPECT_TRUE(table->isUnknownType(L"folder"));
}

TEST(SkinConfMgr, ProcessWideTableReadsTheShippedFile) {
    // Declared ahead of the first getInstance call in this test and kept until its end, so the
    // shipped file is in place whenever the table is read.
    InstallFolder install;
    SkinConfMgr* table = SkinConfMgr::getInstance();
    ASSERT_EQ(table, SkinConfMgr::getInstance());
    const std::wstring images = L"P:\\skin\\Image\\";
    EXPECT_EQ(images + L"icon\\icon_word32.png", table->getFileIcon(1, L"Report.DOCX", 0, L""));
    EXPECT_EQ(images + L"icon\\icon_word72.png", table->getLargeFileIcon(1, L"Report.docx", 0, L""));
    EXPECT_EQ(images + L"icon\\icon_folder32.png", table->getFileIcon(0, L"Docs", 0, L""));
    EXPECT_EQ(images + L"icon\\icon_folderpc32.png", table->getIconByType(0, L"PC", 1));
    EXPECT_FALSE(table->isUnknownType(L"PDF"));
    EXPECT_TRUE(table->isUnknownType(L"xyz"));
}

}  // namespace
