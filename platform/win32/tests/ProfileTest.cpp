/*
 * Tests the private profile calls, which read and write ini files, against real files in a sandbox
 * folder. Most tests put exact bytes in the file through its host path, call the API through the
 * Windows path, then compare the returned text, the last error or the bytes left behind. The last
 * part runs writers in threads and child processes on one file at once, to show that no update is
 * lost.
 */
#include "platform/win32/Profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/LastError.h"
#include "platform/win32/Text.h"
#include "platform/win32/tests/ChildProcess.h"
#include "platform/win32/tests/MappedDrive.h"

using namespace std::string_literals;
using orvane::testing::readFile;
using orvane::testing::writeFile;

namespace {

// Gives each test its own mapped drive, with short forms of the read and write calls that fill in
// the file name. GoogleTest builds a new fixture object for each test, so no ini file carries over
// from one to the next.
class Profile : public ::testing::Test {
protected:
    // The folder is "Cfg" here and "cfg" in hostFile(), so tests that use both also depend on the
    // lookup ignoring case.
    std::wstring file() const { return drive.win(L"Cfg\\Config.ini"); }
    std::string hostFile() const { return drive.host("cfg/Config.ini"); }

    // The call's result and the used part of the buffer (names lists keep their NULs).
    struct Read {
        // Characters copied, without the closing NUL; for a list, without the last of its closing
        // NULs.
        DWORD result;
        std::wstring text;
    };
    Read read(const wchar_t* app, const wchar_t* key, const wchar_t* fallback,
              DWORD size = 1024) const {
        // The '#' filler makes units that the call did not write visible in the result.
        std::wstring buffer(size + 1, L'#');
        DWORD result = GetPrivateProfileStringW(app, key, fallback, buffer.data(), size,
                                                file().c_str());
        bool isList = !app || !key;
        // A list that was cut short reports size - 2 and ends in two NULs, so it needs one unit
        // more than a string does. The min below keeps the slice within size.
        size_t used = result + (isList && result > 0 ? 1 : 0);
        return Read{result, buffer.substr(0, std::min<size_t>(used + 1, size))};
    }
    std::wstring value(const wchar_t* app, const wchar_t* key) const {
        return read(app, key, L"<none>").text.c_str();
    }
    BOOL write(const wchar_t* app, const wchar_t* key, const wchar_t* value) const {
        return WritePrivateProfileStringW(app, key, value, file().c_str());
    }

    win32::testing::MappedDrive drive{L'D'};
};

// Holds the forms that are easy to get wrong: a section and a key repeated in another case,
// matched and mismatched quotes, a line without "=", a comment that contains "=", and a value of
// 2000 characters that does not fit the 1024 buffer.
const std::string kSample =
    "; leading comment\r\n"
    "[Settings]\r\n"
    "  Language = 2052 \r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "Mixed=\"x'\r\n"
    "Empty=\r\n"
    "NoEquals\r\n"
    "; note=1\r\n"
    "dup=first\r\n"
    "DUP=second\r\n"
    "Path=C:\\a=b\r\n"
    "[settings]\r\n"
    "Language=999\r\n"
    "Other=1\r\n"
    "[ Spaced Section ] trailing text\r\n"
    " key with blanks  =  v  \r\n"
    "[Long]\r\n"
    "Value=" + std::string(2000, 'a') + "\r\n"
    "[Empty Section]\r\n";

TEST_F(Profile, ReadsValuesAndListsAsWindowsDoes) {
    writeFile(hostFile(), kSample);
    struct Case {
        const wchar_t* app;
        const wchar_t* key;
        const wchar_t* fallback;
        DWORD size;
        std::wstring text;  // with the terminating NUL(s)
        DWORD result;
        DWORD lastError;
    };
    // A string that is cut reports size - 1: "2052" with size 3 gives "20" and 2. A cut list
    // reports size - 2: with size 13 the keys give "Language", its NUL and "Qu", which is 9 + 2 =
    // 11, then two NULs. An empty value counts as found, while "NoEquals" appears in the key list
    // but reads as the fallback. Taking the fallback sets ERROR_FILE_NOT_FOUND even though the
    // file exists, and drops the fallback's trailing blanks.
    const Case cases[] = {
        {L"Settings", L"Language", L"-1", 1024, L"2052\0"s, 4, ERROR_SUCCESS},
        {L"SETTINGS", L"language", L"-1", 1024, L"2052\0"s, 4, ERROR_SUCCESS},
        {L" settings ", L" LANGUAGE ", L"-1", 1024, L"2052\0"s, 4, ERROR_SUCCESS},
        {L"Settings", L"Quoted", L"", 1024, L"  spaced  \0"s, 10, ERROR_SUCCESS},
        {L"Settings", L"Single", L"", 1024, L"x\0"s, 1, ERROR_SUCCESS},
        {L"Settings", L"Mixed", L"", 1024, L"\"x'\0"s, 3, ERROR_SUCCESS},
        {L"Settings", L"Empty", L"dflt", 1024, L"\0"s, 0, ERROR_SUCCESS},
        {L"Settings", L"NoEquals", L"dflt", 1024, L"dflt\0"s, 4, ERROR_FILE_NOT_FOUND},
        {L"Settings", L"; note", L"dflt", 1024, L"dflt\0"s, 4, ERROR_FILE_NOT_FOUND},
        {L"Settings", L"dup", L"", 1024, L"first\0"s, 5, ERROR_SUCCESS},
        {L"Settings", L"Path", L"", 1024, L"C:\\a=b\0"s, 6, ERROR_SUCCESS},
        // The first of two equal sections wins.
        {L"Settings", L"Other", L"dflt", 1024, L"dflt\0"s, 4, ERROR_FILE_NOT_FOUND},
        {L"Spaced Section", L"key with blanks", L"", 1024, L"v\0"s, 1, ERROR_SUCCESS},
        {L"Settings", L"Missing", L"dflt  ", 1024, L"dflt\0"s, 4, ERROR_FILE_NOT_FOUND},
        {L"Settings", L"Missing", nullptr, 1024, L"\0"s, 0, ERROR_FILE_NOT_FOUND},
        {L"Settings", L"", L"dflt", 1024, L"dflt\0"s, 4, ERROR_FILE_NOT_FOUND},
        {L"Nowhere", L"Language", L"dflt", 1024, L"dflt\0"s, 4, ERROR_FILE_NOT_FOUND},
        {L"Long", L"Value", L"", 1024, std::wstring(1023, L'a') + L'\0', 1023, ERROR_SUCCESS},
        {L"Settings", L"Language", L"", 3, L"20\0"s, 2, ERROR_SUCCESS},
        {L"Settings", L"Missing", L"default", 4, L"def\0"s, 3, ERROR_FILE_NOT_FOUND},
        {L"Settings", L"Language", L"", 1, L"\0"s, 0, ERROR_SUCCESS},
        // Key and section lists: names, each with its NUL, and one more NUL.
        {L"settings", nullptr, L"", 1024,
         L"Language\0Quoted\0Single\0Mixed\0Empty\0NoEquals\0dup\0DUP\0Path\0\0"s, 57,
         ERROR_SUCCESS},
        {L"Settings", nullptr, L"", 13, L"Language\0Qu\0\0"s, 11, ERROR_SUCCESS},
        {L"Empty Section", nullptr, L"dflt", 1024, L"dflt\0"s, 4, ERROR_FILE_NOT_FOUND},
        {L"Nowhere", nullptr, L"dflt", 1024, L"dflt\0"s, 4, ERROR_FILE_NOT_FOUND},
        {nullptr, nullptr, L"dflt", 1024,
         L"Settings\0settings\0Spaced Section\0Long\0Empty Section\0\0"s, 52, ERROR_SUCCESS},
        {nullptr, L"ignored", L"", 10, L"Settings\0\0"s, 8, ERROR_SUCCESS},
        {nullptr, nullptr, L"", 12, L"Settings\0s\0\0"s, 10, ERROR_SUCCESS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.app ? win32::toUtf8(c.app) : "(null)") << " / "
                     << (c.key ? win32::toUtf8(c.key) : "(null)") << " size " << c.size);
        // No case expects 12345, so the check below proves that the call sets the last error on
        // success too.
        SetLastError(12345);
        // The spare units past size let an overrun show up in the '#' check instead of damaging
        // other memory.
        std::wstring buffer(c.size + 8, L'#');
        DWORD result = GetPrivateProfileStringW(c.app, c.key, c.fallback, buffer.data(), c.size,
                                                file().c_str());
        EXPECT_EQ(result, c.result);
        // Compares by length and not up to a NUL, so the NULs inside and after a list are checked
        // as well.
        EXPECT_EQ(buffer.substr(0, c.text.size()), c.text);
        EXPECT_EQ(buffer[c.size], L'#') << "wrote past the buffer";
        EXPECT_EQ(GetLastError(), c.lastError);
    }
}

TEST_F(Profile, MissingFileOrDriveGivesTheDefault) {
    // The folder exists, so only the file itself is missing in the first reads.
    ASSERT_TRUE(std::filesystem::create_directories(drive.host("cfg")));
    SetLastError(0);
    EXPECT_EQ(value(L"Settings", L"Language"), L"<none>");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    // The section list of a missing file is empty; the fallback "x" is not used here.
    EXPECT_EQ(read(nullptr, nullptr, L"x").text, L"\0"s);

    wchar_t buffer[16] = L"untouched";
    // Drive Q: is not mapped, which gives the path error where a missing file gives the file
    // error. The fallback is still copied.
    EXPECT_EQ(GetPrivateProfileStringW(L"a", L"b", L"dflt", buffer, 16, L"Q:\\Config.ini"), 4u);
    EXPECT_EQ(std::wstring(buffer), L"dflt");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    // With no room, or no buffer at all, nothing can be copied, not even a NUL, and the result is
    // 0.
    EXPECT_EQ(GetPrivateProfileStringW(L"a", L"b", L"dflt", buffer, 0, L"Q:\\Config.ini"), 0u);
    EXPECT_EQ(GetPrivateProfileStringW(L"a", L"b", L"dflt", nullptr, 16, L"Q:\\Config.ini"), 0u);
}

TEST_F(Profile, FileNameMatchesIgnoringCase) {
    writeFile(hostFile(), "[A]\nk=v\n");
    wchar_t buffer[8] = {};
    std::wstring upper = drive.win(L"CFG\\CONFIG.INI");
    EXPECT_EQ(GetPrivateProfileStringW(L"A", L"k", L"", buffer, 8, upper.c_str()), 1u);
    EXPECT_EQ(std::wstring(buffer), L"v");
    // The write has to find the existing file too. On a case-sensitive host a plain create would
    // leave a second file, and the read of hostFile() below would still show k=v.
    ASSERT_TRUE(WritePrivateProfileStringW(L"A", L"k", L"w", upper.c_str()));
    EXPECT_EQ(readFile(hostFile()), "[A]\nk=w\n");
}

TEST_F(Profile, ReadsEveryEncodingAndWritesItBack) {
    std::u16string utf16 = u"[Lang]\r\nName=\u4e2d\u6587\r\n";
    std::string bytes = "\xFF\xFE";
    // Writes the low byte first, to match the FF FE mark: U+4E2D becomes 2D 4E.
    for (char16_t unit : utf16) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    writeFile(hostFile(), bytes);
    EXPECT_EQ(value(L"lang", L"name"), L"\u4e2d\u6587");
    ASSERT_TRUE(write(L"Lang", L"Extra", L"\u00e9"));
    std::string written = readFile(hostFile());
    // The s suffix keeps the NUL high bytes, which would otherwise end the literal after "E".
    std::string extra = "E\0x\0t\0r\0a\0=\0\xE9\0\r\0\n\0"s;
    // The old bytes stay as a prefix, and the new line is added in UTF-16 without a second mark.
    EXPECT_EQ(written, bytes + extra);

    writeFile(hostFile(), "\xEF\xBB\xBF[Lang]\nName=\xE4\xB8\xAD\n");
    EXPECT_EQ(value(L"Lang", L"Name"), L"\u4e2d");
    ASSERT_TRUE(write(L"Lang", L"Name", L"\u6587"));
    EXPECT_EQ(readFile(hostFile()), "\xEF\xBB\xBF[Lang]\nName=\xE6\x96\x87\n");

    // Lines no edit touches keep their bytes and line ends, even bytes of another code page.
    const std::string foreign = "[Old]\r\nName=\xD6\xD0\xCE\xC4\r\n[New]\nk=1";
    // The sample mixes line ends and its last line has none. The rewritten or added line gets
    // \r\n, and so does the unfinished last line, even when the edit is in the other section.
    writeFile(hostFile(), foreign);
    ASSERT_TRUE(write(L"New", L"k", L"2"));
    EXPECT_EQ(readFile(hostFile()), "[Old]\r\nName=\xD6\xD0\xCE\xC4\r\n[New]\nk=2\r\n");
    writeFile(hostFile(), foreign);
    ASSERT_TRUE(write(L"Old", L"Other", L"x"));
    EXPECT_EQ(readFile(hostFile()),
              "[Old]\r\nName=\xD6\xD0\xCE\xC4\r\nOther=x\r\n[New]\nk=1\r\n");

    // Without a mark the file is in the ANSI code page.
    win32::setAnsiCodePage(1252);
    // In code page 1252 the byte E9 is U+00E9. The write below must store U+00E8 as the single
    // byte E8 and add no mark.
    writeFile(hostFile(), "[Lang]\r\nName=caf\xE9\r\n");
    EXPECT_EQ(value(L"Lang", L"Name"), L"caf\u00e9");
    ASSERT_TRUE(write(L"Lang", L"Name", L"\u00e8"));
    EXPECT_EQ(readFile(hostFile()), "[Lang]\r\nName=\xE8\r\n");
    win32::setAnsiCodePage(0);
}

TEST_F(Profile, WritesCreateTheFileAndSectionsAndKeepOtherLines) {
    // A write creates the file but not its folder, so the folder has to be there first.
    ASSERT_TRUE(std::filesystem::create_directories(drive.host("cfg")));
    // Starts from a nonzero value to show that a successful write clears the last error.
    SetLastError(1);
    ASSERT_TRUE(write(L"SETTINGS", L"Language", L"2052"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    ASSERT_TRUE(write(L"NETWORK", L"UseSpeedLimit", L"0"));
    // The section is found ignoring case, so the key goes to the end of [SETTINGS], ahead of
    // [NETWORK]. An empty value is stored as "DownloadPath="; only a null value deletes.
    ASSERT_TRUE(write(L"settings", L"DownloadPath", L""));
    EXPECT_EQ(readFile(hostFile()),
              "[SETTINGS]\r\nLanguage=2052\r\nDownloadPath=\r\n[NETWORK]\r\nUseSpeedLimit=0\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(hostFile().c_str(), &info), 0);
    // A newly created file can be read and written by its owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // An existing file keeps its comments, blank lines, line ending and the stored case.
    writeFile(hostFile(), "; keep me\n[A]\n  Key = 1 \n\n[B]\nx=2\n");
    // The line is rebuilt with the stored name, so "  Key = 1 " becomes "Key=5". The next key goes
    // in before the blank line that parts [A] from [B].
    ASSERT_TRUE(write(L"a", L"KEY", L"5"));
    ASSERT_TRUE(write(L"A", L"New", L"  padded  "));
    EXPECT_EQ(readFile(hostFile()), "; keep me\n[A]\nKey=5\nNew=  padded  \n\n[B]\nx=2\n");
    // The blanks are in the file, but reading trims them.
    EXPECT_EQ(value(L"A", L"New"), L"padded");
    // A value that must keep its blanks is written in quotes by the caller.
    ASSERT_TRUE(write(L"A", L"New", L"\"  padded  \""));
    EXPECT_EQ(value(L"A", L"New"), L"  padded  ");
    // Nothing but the file remains: the temporary file was renamed over it.
    size_t entries = 0;
    for (auto& entry : std::filesystem::directory_iterator(drive.host("cfg"))) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

TEST_F(Profile, NullValueDeletesAKeyAndNullKeyASection) {
    writeFile(hostFile(), "[A]\nk=1\nK=2\nj=3\n[B]\nx=1\n[a]\nk=9\n");
    // Removes both k=1 and K=2, since names ignore case, but only in the first matching section:
    // k=9 under [a] stays.
    ASSERT_TRUE(write(L"A", L"k", nullptr));
    EXPECT_EQ(readFile(hostFile()), "[A]\nj=3\n[B]\nx=1\n[a]\nk=9\n");
    // Deleting a section, unlike deleting a key, takes every section of that name, so [A] and [a]
    // both go.
    ASSERT_TRUE(write(L"a", nullptr, nullptr));
    EXPECT_EQ(readFile(hostFile()), "[B]\nx=1\n");
    // Deleting what is not there succeeds and leaves the file alone.
    ASSERT_TRUE(write(L"A", L"k", nullptr));
    ASSERT_TRUE(write(L"C", nullptr, L"ignored"));
    EXPECT_EQ(readFile(hostFile()), "[B]\nx=1\n");

    std::filesystem::remove(hostFile());
    // A delete must not create the file that it finds missing.
    ASSERT_TRUE(write(L"B", L"x", nullptr));
    EXPECT_FALSE(std::filesystem::exists(hostFile()));
    // With all three names null Windows only flushes its cache, so this succeeds with no file
    // there.
    EXPECT_TRUE(WritePrivateProfileStringW(nullptr, nullptr, nullptr, file().c_str()));
}

TEST_F(Profile, RefusedWritesLeaveTheFileAsItWas) {
    const std::string original = "[A]\r\nk=1\r\n";
    writeFile(hostFile(), original);
    struct Case {
        const wchar_t* app;
        const wchar_t* key;
        const wchar_t* value;
    };
    // Written as they stand, these would not read back as the same entry: "A]B" ends the section
    // name at "A", "k=j" splits at its first "=", ";k" turns into a comment, and the last value
    // would add a section [B] with x=2.
    const Case unreadable[] = {
        {nullptr, L"k", L"v"},          {L"", L"k", L"v"},       {L"A]B", L"k", L"v"},
        {L"A\r\n[B", L"k", L"v"},       {L"A", L"", L"v"},       {L"A", L"k=j", L"v"},
        {L"A", L"[k", L"v"},            {L"A", L";k", L"v"},     {L"A", L"k\nj", L"v"},
        {L"A", L"k", L"1\r\n[B]\r\nx=2"},
    };
    for (const auto& c : unreadable) {
        SetLastError(0);
        EXPECT_FALSE(write(c.app, c.key, c.value));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    }
    EXPECT_EQ(readFile(hostFile()), original);

    // Renaming a temporary file over this one needs rights on the folder only, so the refusal has
    // to come from the mode of the file itself.
    ASSERT_EQ(::chmod(hostFile().c_str(), 0444), 0);
    SetLastError(0);
    EXPECT_FALSE(write(L"A", L"k", L"2"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(readFile(hostFile()), original);

    // A missing folder and an unmapped drive both give the path error; naming a folder as the file
    // gives access denied.
    EXPECT_FALSE(WritePrivateProfileStringW(L"A", L"k", L"v", drive.win(L"missing\\x.ini").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(WritePrivateProfileStringW(L"A", L"k", L"v", L"Q:\\x.ini"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(WritePrivateProfileStringW(L"A", L"k", L"v", drive.win(L"cfg").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
}

TEST_F(Profile, OddFilesAreReadSafelyAndStillTakeWrites) {
    // The s suffix keeps the NULs inside these strings, which a plain literal would lose.
    const std::string odd[] = {
        ""s,
        "\xFF\xFE"s,                       // a mark and nothing else
        "\xFF\xFE[\0A\0]\0\n"s,          // UTF-16 cut in the middle of a unit
        "\xEF\xBB\xBF"s,
        "["s,
        "[]\n=\n==\n]\n[[x]]\n"s,
        "key=before any section\n[A\nk=v\n"s,
        "[A]\0[B]\nk\0=v\n"s,
        "[A]\nk=\xC3\x28\xFF\n"s,         // invalid UTF-8
        "\r\r\n\n\r"s,
        std::string(100000, '[') + "\n" + std::string(100000, '='),
    };
    for (const auto& content : odd) {
        // Only the start is traced, as the last entry is over 200000 characters long.
        SCOPED_TRACE(content.substr(0, 16));
        writeFile(hostFile(), content);
        wchar_t buffer[64];
        // What these reads return is left open; they only have to come back and stay within 64
        // units. The round trip below is what gets checked.
        GetPrivateProfileStringW(nullptr, nullptr, L"", buffer, 64, file().c_str());
        GetPrivateProfileStringW(L"A", nullptr, L"", buffer, 64, file().c_str());
        GetPrivateProfileStringW(L"A", L"k", L"", buffer, 64, file().c_str());
        ASSERT_TRUE(write(L"Added", L"Key", L"value"));
        EXPECT_EQ(value(L"Added", L"Key"), L"value");
        // The section goes again, so the last read shows that a delete works on such content too.
        ASSERT_TRUE(write(L"Added", nullptr, nullptr));
        EXPECT_EQ(value(L"Added", L"Key"), L"<none>");
    }
}

constexpr int kWritesPerWriter = 40;

// Widens the tag one char at a time, which is right for ASCII tags only.
std::wstring keyOf(const std::string& tag, int i) {
    return std::wstring(tag.begin(), tag.end()) + std::to_wstring(i);
}

// Each key is stored with itself as its value, so a reader can work out what to expect from the
// tag and the number alone. The ASSERT ends only this writer's loop, and it needs a function that
// returns void.
void writeMany(const std::wstring& file, const std::string& tag) {
    for (int i = 0; i < kWritesPerWriter; ++i) {
        std::wstring key = keyOf(tag, i);
        ASSERT_TRUE(WritePrivateProfileStringW(L"Shared", key.c_str(), key.c_str(), file.c_str()));
    }
}

TEST_F(Profile, ConcurrentWritersFromThreadsAndProcessesLoseNothing) {
    // The file exists first, so every writer finds it whatever case it names it in.
    writeFile(hostFile(), "[Shared]\r\n");
    // Each writer has its own tag, so no two share a key: 4 writers with 40 keys each must leave
    // 160.
    std::vector<std::string> tags = {"p", "q"};
    std::vector<pid_t> children;
    for (const auto& tag : tags)
        children.push_back(win32::testing::spawnTest(
            "ProfileChild.DISABLED_WriteMany",
            {"ORVANE_TEST_FOLDER=" + drive.host("cfg"), "ORVANE_TEST_TAG=" + tag}));
    std::vector<std::thread> threads;
    // std::thread copies its arguments, so the temporary string from file() may go before the
    // thread runs.
    for (const char* tag : {"t", "u"}) threads.emplace_back(writeMany, file(), tag);
    for (auto& thread : threads) thread.join();
    // All writers must be done before the reads below. A child whose writes failed ends with a
    // nonzero status.
    for (pid_t child : children) EXPECT_EQ(win32::testing::waitTest(child), 0);

    for (const char* tag : {"p", "q", "t", "u"})
        for (int i = 0; i < kWritesPerWriter; ++i) {
            std::wstring key = keyOf(tag, i);
            EXPECT_EQ(value(L"Shared", key.c_str()), key);
        }
}

// Child side: only ever run through spawnTest. Maps its own drive D: to the parent's folder.
TEST(ProfileChild, DISABLED_WriteMany) {
    // The parent passes the folder and the tag through the environment, the only input a spawned
    // test gets here.
    const char* folder = std::getenv("ORVANE_TEST_FOLDER");
    const char* tag = std::getenv("ORVANE_TEST_TAG");
    ASSERT_TRUE(folder && tag);
    win32::DriveInfo drive;
    // The parent has the same folder as D:, so the processes share the host file but not its
    // Windows path. Locking by the Windows path would not keep them apart.
    drive.letter = L'E';
    drive.hostRoot = folder;
    win32::DriveTable::instance().set(drive);
    // The name differs in case from Config.ini as well, and finds it only because the parent made
    // the file before spawning.
    writeMany(L"E:\\config.INI", tag);
}

}  // namespace
