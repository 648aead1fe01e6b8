/*
 * Checks packing and unpacking of zip archives against independent tools. Each fixture test works
 * on a drive D: mapped to a host folder: files are made through host paths, the functions under
 * test get Windows paths, and unzip, zipinfo or a short Python script produces or inspects the
 * archives. The refusal tests build archives with escaping names, links, damaged data or excessive
 * sizes, then compare the folder tree with what may be there. Time zone and code page are
 * process-wide and decide the expected times and names, so they are set explicitly where they
 * matter.
 */
#include "foundation/ZipUtil.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/DriveTable.h"
#include "platform/win32/Text.h"
#include "platform/win32/tests/MappedDrive.h"
#include "testing/TestEnvironment.h"

namespace {

using orvane::testing::fileExists;
using orvane::testing::readFile;
using orvane::testing::setEnv;
using orvane::testing::writeFile;

// A status of -1 means that the command could not be started or did not end by a normal exit,
// which keeps it apart from exit codes, 0 to 255.
struct ToolResult {
    int status = -1;
    std::string output;
};

// Runs a shell command line (stderr folded into the output) and gives its exit status.
ToolResult runTool(const std::string& command) {
    ToolResult result;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, got);
    // pclose waits for the command to end, so the output is read to its end first; a command still
    // writing into a full pipe would not finish.
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool haveTool(const std::string& name) {
    return runTool("command -v " + name + " >/dev/null").status == 0;
}

// Keeps the shell from touching spaces, "*" or "$" in a path. The text itself must hold no single
// quote, since that would end the quoting.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

struct ListedEntry {
    std::string attributes;
    long size = -1;
    std::string time;  // yyyymmdd.hhmmss as stored (local time)
    std::string name;
};

// The entries of an archive as zipinfo reads them.
std::vector<ListedEntry> zipinfoEntries(const std::string& zipHostPath) {
    std::vector<ListedEntry> entries;
    std::istringstream lines(runTool("zipinfo -T " + quoted(zipHostPath)).output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string attributes, version, system, size, type, method, time;
        // Header and summary lines are told apart from entries in two steps: fewer than seven
        // fields, or a third field that is no known system name, means the line is skipped.
        if (!(fields >> attributes >> version >> system >> size >> type >> method >> time)) continue;
        if (system != "fat" && system != "unx" && system != "ntf") continue;
        ListedEntry entry;
        entry.attributes = attributes;
        entry.size = std::stol(size);
        entry.time = time;
        // The name is the rest of the line rather than one more field, so a name with spaces stays
        // whole. Only the blanks in front of it are dropped.
        fields >> std::ws;
        std::getline(fields, entry.name);
        entries.push_back(entry);
    }
    return entries;
}

// Every path below root (files and folders, folders ending in "/"), relative to root.
std::set<std::string> treeOf(const std::string& root) {
    std::set<std::string> paths;
    std::istringstream lines(runTool("cd " + quoted(root) + " && find . -mindepth 1").output);
    std::string line;
    while (std::getline(lines, line)) {
        struct stat st {};
        // find prints paths as "./a/b", and the first two characters are cut. If root does not
        // exist, the shell's error message lands in this loop instead, names no existing path and
        // is dropped by lstat, so a missing folder gives an empty set.
        const std::string relative = line.substr(2);
        // lstat looks at a link itself and not at its target, so a link to a folder is listed
        // without the "/".
        if (::lstat((root + "/" + relative).c_str(), &st) != 0) continue;
        paths.insert(S_ISDIR(st.st_mode) ? relative + "/" : relative);
    }
    return paths;
}

time_t hostWriteTime(const std::string& hostPath) {
    struct stat st {};
    return ::stat(hostPath.c_str(), &st) == 0 ? st.st_mtime : -1;
}

void setHostWriteTime(const std::string& hostPath, time_t when) {
    // The first element is the access time, the second the write time; both are set to whole
    // seconds.
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, hostPath.c_str(), times, 0));
}

// timegm reads the fields as UTC whatever TZ says, which lets expected times be written without
// the fixture's zone. tm counts years from 1900 and months from 0.
time_t utcTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return ::timegm(&tm);
}

// Repeatable bytes that look random: the same size and seed give the same content. The unsigned
// arithmetic wraps by definition, and bits 16 to 23 are taken because the low bits of such a
// generator repeat after few steps.
std::string binaryContent(size_t size, unsigned seed) {
    std::string content(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        content[i] = static_cast<char>(seed >> 16);
    }
    return content;
}

class ZipUtilTest : public ::testing::Test {
protected:
    // POSIX writes the offset as what is added to local time to reach UTC, so "CST-8" lies eight
    // hours ahead of UTC: 07:08 UTC is 15:08 here.
    void SetUp() override {
        // A fixed zone without summer time, so expected local times are plain arithmetic.
        setEnv("TZ", "CST-8");
        ::tzset();
    }

    std::string host(const std::string& relative = "") const { return drive_.host(relative); }
    // "D:\" followed by relative with "\" between folders.
    static std::string win(std::string relative) {
        for (char& c : relative)
            if (c == '/') c = '\\';
        return "D:\\" + relative;
    }

    // The folder part is cut behind the last "/". For a plain name such as "a.zip" find_last_of
    // gives npos, npos + 1 wraps to 0, and the empty folder name makes makeFolder do nothing.
    void makeFile(const std::string& relative, const std::string& content) const {
        makeFolder(relative.substr(0, relative.find_last_of('/') + 1));
        writeFile(host(relative), content);
    }
    void makeFolder(const std::string& relative) const {
        if (!relative.empty()) runTool("mkdir -p " + quoted(host(relative)));
    }

    // Runs a Python script with zipfile imported and the drive root as the current folder.
    // Why extracting the archive into the folder (both below the drive) stopped; None when
    // it succeeded, which the result must agree with.
    static ZipExtractFailure extractionFailure(const std::string& zip, const std::string& folder,
                                               const ZipExtractLimits& limits = ZipExtractLimits()) {
        // Starts with a value other than None, so a success that forgot to set the reason would
        // show up as a mismatch in the check below.
        ZipExtractFailure failure = ZipExtractFailure::Unreadable;
        const bool extracted = ZipExtractToFolder(win(zip), win(folder), limits, &failure);
        EXPECT_EQ(failure == ZipExtractFailure::None, extracted);
        return failure;
    }

    ToolResult python(const std::string& body) const {
        const std::string script = host("script.py");
        writeFile(script, "import zipfile, sys\n" + body);
        ToolResult result = runTool("cd " + quoted(host()) + " && python3 " + quoted(script));
        // The script lies in the drive root, where some tests compare the complete tree
        // afterwards, so it must be gone before python returns.
        std::remove(script.c_str());
        return result;
    }

    void requireTools(std::initializer_list<const char*> tools) {
        for (const char* tool : tools)
            if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    }

    // gtest builds a new fixture object for each test, so every test starts with its own mapping
    // of D:.
    win32::testing::MappedDrive drive_{L'D'};
};

// A host file without write permission (0444) must show up as read-only in the archive: "-r--a--"
// instead of "-rw-a--". Both rounds write to the same a.zip, so the count of one entry also shows
// that packing replaces an existing archive.
TEST_F(ZipUtilTest, PackingAFileGivesOneEntryWithItsAttributesAndLocalTime) {
    requireTools({"unzip", "zipinfo"});
    struct Case {
        const char* name;
        mode_t mode;
        const char* attributes;
    };
    const Case cases[] = {{"a.log", 0644, "-rw-a--"}, {"ro.txt", 0444, "-r--a--"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string content = std::string(5000, 'l') + "\nend\n";  // more than a block
        makeFile(std::string("x/") + c.name, content);
        ::chmod(host(std::string("x/") + c.name).c_str(), c.mode);
        // The seconds are even because zip entries store DOS times, which count in steps of two
        // seconds. An odd second would not come back unchanged.
        setHostWriteTime(host(std::string("x/") + c.name), utcTime(2023, 5, 6, 7, 8, 10));

        ASSERT_TRUE(ZipCompressPath(win(std::string("x/") + c.name), win("a.zip"), false));

        EXPECT_EQ(0, runTool("unzip -t " + quoted(host("a.zip"))).status);
        const std::vector<ListedEntry> entries = zipinfoEntries(host("a.zip"));
        ASSERT_EQ(1u, entries.size());
        // The entry has the bare file name; the folder "x/" it was packed from is not part of it.
        EXPECT_EQ(c.name, entries[0].name);
        EXPECT_EQ(c.attributes, entries[0].attributes);
        EXPECT_EQ(static_cast<long>(content.size()), entries[0].size);
        EXPECT_EQ("20230506.150810", entries[0].time);  // UTC+8
        EXPECT_EQ(content,
                  runTool("unzip -p " + quoted(host("a.zip")) + " " + quoted(c.name)).output);
    }
}

TEST_F(ZipUtilTest, PackingAFolderGivesItsTreeInSearchOrderAndUnpacksToTheSameTree) {
    requireTools({"unzip", "zipinfo"});
    // 3 * 4096 + 17 = 12305 bytes, so copying in blocks of 4096 ends with a short last block.
    const std::string binary = binaryContent(3 * 4096 + 17, 7);
    // The files are made in another order than the archive must list them, so the expected order
    // below cannot come from the order of creation.
    makeFile("logs/sub/b.txt", "bee\n");
    makeFile("logs/a.bin", binary);
    makeFile("logs/empty.txt", "");
    makeFolder("logs/sub/deeper/");

    ASSERT_TRUE(ZipCompressPath(win("logs"), win("logs.zip"), false));

    EXPECT_EQ(0, runTool("unzip -t " + quoted(host("logs.zip"))).status);
    const std::vector<ListedEntry> entries = zipinfoEntries(host("logs.zip"));
    std::vector<std::string> names;
    for (const ListedEntry& entry : entries) names.push_back(entry.name);
    // Folders have entries of their own, each ahead of its content. That is how the empty folder
    // sub/deeper survives the round trip.
    EXPECT_EQ((std::vector<std::string>{"logs/", "logs/a.bin", "logs/empty.txt", "logs/sub/",
                                        "logs/sub/b.txt", "logs/sub/deeper/"}),
              names);
    for (const ListedEntry& entry : entries) {
        const bool folder = entry.name.back() == '/';
        EXPECT_EQ(folder ? "drwx---" : "-rw-a--", entry.attributes) << entry.name;
    }

    // Unpacked by the other tool and by ours, the tree and its bytes come back.
    ASSERT_EQ(0, runTool("unzip -q " + quoted(host("logs.zip")) + " -d " + quoted(host("theirs")))
                     .status);
    ASSERT_TRUE(ZipExtractToFolder(win("logs.zip"), win("ours")));
    for (const char* folder : {"theirs", "ours"}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(treeOf(host("logs")), treeOf(host(folder + std::string("/logs"))));
        EXPECT_EQ(binary, readFile(host(folder + std::string("/logs/a.bin"))));
        EXPECT_EQ("bee\n", readFile(host(folder + std::string("/logs/sub/b.txt"))));
        EXPECT_EQ("", readFile(host(folder + std::string("/logs/empty.txt"))));
    }
}

// With a pattern the matches sit at the top level of the archive: "one.log", not "logs/one.log" as
// when the folder itself is packed.
TEST_F(ZipUtilTest, AWildcardPatternPacksEveryMatchUnderItsOwnName) {
    requireTools({"zipinfo"});
    makeFile("logs/one.log", "1");
    makeFile("logs/two.log", "2");
    makeFile("logs/note.txt", "n");

    ASSERT_TRUE(ZipCompressPath(win("logs/*.log"), win("logs.zip"), false));

    std::vector<std::string> names;
    for (const ListedEntry& entry : zipinfoEntries(host("logs.zip"))) names.push_back(entry.name);
    EXPECT_EQ((std::vector<std::string>{"one.log", "two.log"}), names);
}

// The target is created before the source is found missing, so the old content is lost although
// the call fails. What remains is a valid archive with no entries, and extracting that succeeds
// and makes the target folder.
TEST_F(ZipUtilTest, PackingAMissingPathReplacesTheTargetWithAnEmptyArchiveAndFails) {
    requireTools({"python3"});
    makeFile("a.zip", "not an archive, about to be replaced");

    EXPECT_FALSE(ZipCompressPath(win("missing.log"), win("a.zip"), false));

    const ToolResult listed = python("print(len(zipfile.ZipFile('a.zip').namelist()))\n");
    EXPECT_EQ(0, listed.status) << listed.output;
    EXPECT_EQ("0\n", listed.output);
    EXPECT_TRUE(ZipExtractToFolder(win("a.zip"), win("out")));
    EXPECT_TRUE(fileExists(host("out")));
}

TEST_F(ZipUtilTest, Utf8NamesAreStoredAsUtf8WithTheLanguageFlagOnlyWhenAsked) {
    requireTools({"python3"});
    makeFile("日志/é.txt", "accent");

    ASSERT_TRUE(ZipCompressPath(win("日志"), win("utf8.zip"), true));
    ASSERT_TRUE(ZipCompressPath(win("日志"), win("plain.zip"), false));

    // Bit 0x800 of the flags says that a name is UTF-8. Python decodes names without it as cp437,
    // and encoding them back the same way recovers the stored bytes. Both archives hold the same
    // UTF-8 bytes, because the default ANSI code page is UTF-8 too, so only the flag differs.
    const ToolResult listed = python(
        "for name in ('utf8.zip', 'plain.zip'):\n"
        "    for info in zipfile.ZipFile(name).infolist():\n"
        "        raw = info.filename.encode('utf-8' if info.flag_bits & 0x800 else 'cp437')\n"
        "        print(name, hex(info.flag_bits & 0x800), raw.decode('utf-8'))\n");
    ASSERT_EQ(0, listed.status) << listed.output;
    EXPECT_EQ("utf8.zip 0x800 日志/\n"
              "utf8.zip 0x800 日志/é.txt\n"
              "plain.zip 0x0 日志/\n"
              "plain.zip 0x0 日志/é.txt\n",
              listed.output);
}

TEST_F(ZipUtilTest, ArchivesFromAnotherToolWithUtf8NamesUnpackWithTheirTimes) {
    requireTools({"python3"});
    const ToolResult made = python(
        "z = zipfile.ZipFile('in.zip', 'w', zipfile.ZIP_DEFLATED)\n"
        "z.writestr(zipfile.ZipInfo('文件夹/', (2021, 3, 4, 5, 6, 8)), '')\n"
        "z.writestr(zipfile.ZipInfo('文件夹/中文.txt', (2021, 3, 4, 5, 6, 8)), 'zhong wen')\n"
        "z.writestr(zipfile.ZipInfo('données/é.bin', (2020, 12, 31, 23, 59, 58)),"
        " bytes(range(256)) * 40)\n"
        "z.close()\n");
    ASSERT_EQ(0, made.status) << made.output;
    // The old file is much longer than the nine new bytes, so writing over it without truncating
    // would leave a tail of "x".
    makeFile("out/文件夹/中文.txt", std::string(10000, 'x'));  // replaced, not appended to

    ASSERT_TRUE(ZipExtractToFolder(win("in.zip"), win("out")));

    EXPECT_EQ("zhong wen", readFile(host("out/文件夹/中文.txt")));
    // Rebuilds what the script packed, 40 runs of the 256 byte values. Zero bytes, line ends and
    // 0x1a are among them, so a copy in text mode would be noticed.
    std::string bytes;
    for (int i = 0; i < 40; ++i)
        for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    EXPECT_EQ(bytes, readFile(host("out/données/é.bin")));
    // Entry times are local (UTC+8 here).
    EXPECT_EQ(utcTime(2021, 3, 3, 21, 6, 8), hostWriteTime(host("out/文件夹/中文.txt")));
    EXPECT_EQ(utcTime(2020, 12, 31, 15, 59, 58), hostWriteTime(host("out/données/é.bin")));
}

TEST_F(ZipUtilTest, Utf8NamesUnpackThroughANarrowAnsiCodePage) {
    requireTools({"python3"});
    const ToolResult made = python(
        "zipfile.ZipFile('fits.zip', 'w').writestr('café.txt', 'ok')\n"
        "zipfile.ZipFile('lost.zip', 'w').writestr('中.txt', 'no')\n");
    ASSERT_EQ(0, made.status) << made.output;
    // Code page 1252 has a byte for the accented letter in "café" but none for the Chinese
    // character, which turns into "?" on the way.
    win32::setAnsiCodePage(1252);

    EXPECT_TRUE(ZipExtractToFolder(win("fits.zip"), win("out")));
    EXPECT_EQ("ok", readFile(host("out/café.txt")));
    // The default character "?" is no valid file name character: nothing is written.
    EXPECT_FALSE(ZipExtractToFolder(win("lost.zip"), win("lost")));
    EXPECT_EQ(std::set<std::string>{}, treeOf(host("lost")));
    // The setting is process-wide and the fixture does not reset it, so the default page is put
    // back here.
    win32::setAnsiCodePage(0);
}

TEST_F(ZipUtilTest, EntryNamesThatLeaveTheFolderWriteNothing) {
    requireTools({"python3"});
    // Backslashes are unescaped twice, by C++ and then by Python, so four of them here are one in
    // the archive. The list covers climbing with either separator, names with a drive, names
    // starting at a root, a climb after a UTF-8 letter, and a part made of three dots.
    const char* const names[] = {
        "../evil.txt",   "..\\\\evil.txt",  "a/../../evil.txt", "a\\\\..\\\\..\\\\evil.txt",
        "a/..",          "C:/evil.txt",     "C:evil.txt",       "D:\\\\evil.txt",
        "/evil.txt",     "\\\\evil.txt",    "//host/evil.txt",  "../évil.txt",
        "a/.../evil.txt",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // A good entry after the bad one shows that the bad one ends the extraction.
        const ToolResult made = python(
            "z = zipfile.ZipFile('slip.zip', 'w')\n"
            "z.writestr(zipfile.ZipInfo('" + std::string(name) + "'), 'evil')\n"
            "z.writestr('after.txt', 'after')\n"
            "z.close()\n");
        ASSERT_EQ(0, made.status) << made.output;

        EXPECT_FALSE(ZipExtractToFolder(win("slip.zip"), win("out")));

        // The comparison covers the whole drive, not just "out", so a file written beside or above
        // the target would show up. The target folder itself is made even though its first entry
        // is refused.
        EXPECT_EQ((std::set<std::string>{"out/", "slip.zip"}), treeOf(host()));
        // The next round expects exactly the same two paths, so nothing may remain from this one.
        runTool("rm -rf " + quoted(host("out")) + " " + quoted(host("slip.zip")));
    }
}

// Entries are written one after another as they are read. A refusal stops the run but takes
// nothing back, so callers must expect a partly filled folder after a failure.
TEST_F(ZipUtilTest, EntriesBeforeARefusedOneStayUnpacked) {
    requireTools({"python3"});
    const ToolResult made = python(
        "z = zipfile.ZipFile('slip.zip', 'w')\n"
        "z.writestr('good.txt', 'good')\n"
        "z.writestr('../evil.txt', 'evil')\n"
        "z.close()\n");
    ASSERT_EQ(0, made.status) << made.output;

    EXPECT_FALSE(ZipExtractToFolder(win("slip.zip"), win("out")));

    EXPECT_EQ((std::set<std::string>{"out/", "out/good.txt", "slip.zip"}), treeOf(host()));
}

TEST_F(ZipUtilTest, ANameTooLongForTheNameBufferIsRefusedNotCut) {
    requireTools({"python3"});
    // 259 bytes and a terminator fill the buffer exactly; one more does not fit.
    const std::string fits = std::string(100, 'd') + "/" + std::string(100, 'e') + "/" +
                             std::string(57, 'f');
    // 100 + 1 + 100 + 1 + 57 = 259. The name is split by "/" because a single part of that length
    // would exceed the usual 255 bytes of a host file name.
    ASSERT_EQ(kZipNameBufferSize - 1, fits.size());
    const ToolResult made = python(
        "zipfile.ZipFile('fits.zip', 'w').writestr('" + fits + "', 'fits')\n"
        "zipfile.ZipFile('long.zip', 'w').writestr('" + fits + "g', 'long')\n");
    ASSERT_EQ(0, made.status) << made.output;

    EXPECT_TRUE(ZipExtractToFolder(win("fits.zip"), win("fits")));
    EXPECT_EQ("fits", readFile(host("fits/" + fits)));
    EXPECT_FALSE(ZipExtractToFolder(win("long.zip"), win("long")));
    // Cutting the name to 259 bytes would have written a file under a different name, so the tree
    // has to be empty.
    EXPECT_EQ(std::set<std::string>{}, treeOf(host("long")));
}

TEST_F(ZipUtilTest, ADamagedEntryFailsTheExtraction) {
    requireTools({"python3"});
    // A local header has 30 fixed bytes followed by the name, so the changed byte is number 50 of
    // the 100 stored ones. The entry is stored without compression, so the data still reads
    // normally and just the checksum reveals the flipped bit.
    const ToolResult made = python(
        "zipfile.ZipFile('bad.zip', 'w', zipfile.ZIP_STORED).writestr('data.txt', 'A' * 100)\n"
        "raw = bytearray(open('bad.zip', 'rb').read())\n"
        "raw[30 + len('data.txt') + 50] ^= 1\n"
        "open('bad.zip', 'wb').write(raw)\n");
    ASSERT_EQ(0, made.status) << made.output;

    EXPECT_FALSE(ZipExtractToFolder(win("bad.zip"), win("out")));
}

// The declared sizes (and the CRC) say 200 bytes where the data holds 100.
TEST_F(ZipUtilTest, AnEntryShorterThanItsDeclaredSizeFailsTheExtraction) {
    requireTools({"python3"});
    for (const char* method : {"zipfile.ZIP_STORED", "zipfile.ZIP_DEFLATED"}) {
        SCOPED_TRACE(method);
        // The checksum lies at offset 14 of the local header and 16 of the central one, the
        // unpacked size at 22 and 24. Both copies are changed alike so that the headers agree with
        // each other. The packed size stays, so the data runs out after 100 of the declared 200
        // bytes.
        const ToolResult made = python(
            std::string("import struct\n") +
            "zipfile.ZipFile('short.zip', 'w', " + method + ").writestr('data.txt', 'A' * 100)\n"
            "raw = bytearray(open('short.zip', 'rb').read())\n"
            "central = raw.find(b'PK\\x01\\x02')\n"
            "for at in (14, central + 16):\n"
            "    raw[at:at + 4] = b'\\x01\\x02\\x03\\x04'\n"
            "for at in (22, central + 24):\n"
            "    raw[at:at + 4] = struct.pack('<I', 200)\n"
            "open('short.zip', 'wb').write(raw)\n");
        ASSERT_EQ(0, made.status) << made.output;

        EXPECT_EQ(ZipExtractFailure::Unreadable, extractionFailure("short.zip", "out"));
    }
}

// Links planted below the target (to a folder or a file outside it) are never followed.
TEST_F(ZipUtilTest, EntriesThroughALinkBelowTheTargetAreRefused) {
    requireTools({"python3"});
    makeFolder("outside");
    makeFile("outside/kept.txt", "kept");
    makeFolder("out");
    std::filesystem::create_directory_symlink(host("outside"), host("out/folder"));
    std::filesystem::create_symlink(host("outside/kept.txt"), host("out/file.txt"));
    // One new file through the folder link, one existing file through it, the file link itself,
    // and the folder link in other letter case, which Windows path rules treat as the same name.
    for (const char* entry : {"folder/evil.txt", "folder/kept.txt", "file.txt", "FOLDER/x.txt"}) {
        SCOPED_TRACE(entry);
        const ToolResult made =
            python("zipfile.ZipFile('link.zip', 'w').writestr('" + std::string(entry) +
                   "', 'evil')\n");
        ASSERT_EQ(0, made.status) << made.output;
        EXPECT_EQ(ZipExtractFailure::LinkInPath, extractionFailure("link.zip", "out"));
        // Checks the far side of the links: no new file appeared there, and the existing one kept
        // its content.
        EXPECT_EQ((std::set<std::string>{"kept.txt"}), treeOf(host("outside")));
        EXPECT_EQ("kept", readFile(host("outside/kept.txt")));
    }
}

TEST_F(ZipUtilTest, WhatAnArchiveMayUnpackIsBoundedAndTheCallerSetsTheBounds) {
    requireTools({"python3"});
    // 4 << 20 is 4 MiB of zeros, which deflate shrinks to a few KB. The small entry comes first,
    // so in every case it is already unpacked when the large one meets a bound.
    const ToolResult made = python(
        "z = zipfile.ZipFile('bomb.zip', 'w', zipfile.ZIP_DEFLATED)\n"
        "z.writestr('small.txt', 'abc')\n"
        "z.writestr('zeros.bin', bytes(4 << 20))\n"
        "z.close()\n");
    ASSERT_EQ(0, made.status) << made.output;
    // The first limit is the total in bytes, the second the ratio. Deflate reaches roughly 1000 to
    // 1, so 5000 takes the ratio out of play: with a total of 1 MiB the 4 MiB entry fails on size,
    // with 8 MiB it passes.
    struct Case {
        const char* label;
        ZipExtractLimits limits;
        ZipExtractFailure expected;
    } cases[] = {
        {"the default ratio", ZipExtractLimits(), ZipExtractFailure::RatioTooHigh},
        {"a total bound", ZipExtractLimits{1 << 20, 5000}, ZipExtractFailure::TooLarge},
        {"bounds that allow it", ZipExtractLimits{8 << 20, 5000}, ZipExtractFailure::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Without this, files unpacked in an earlier round could satisfy or spoil the checks on
        // small.txt and zeros.bin.
        runTool("rm -rf " + quoted(host("out")));
        EXPECT_EQ(c.expected, extractionFailure("bomb.zip", "out", c.limits));
        EXPECT_EQ("abc", readFile(host("out/small.txt")));
        EXPECT_EQ(c.expected == ZipExtractFailure::None, fileExists(host("out/zeros.bin")))
            << "a file cut at the bound is not left behind";
    }
}

TEST_F(ZipUtilTest, EmptyMissingAndUnreadableArchives) {
    requireTools({"python3"});
    ASSERT_EQ(0, python("zipfile.ZipFile('empty.zip', 'w').close()\n").status);
    // Begins with the two letters of a zip signature but has no directory of entries, so it cannot
    // be opened as an archive.
    makeFile("junk.zip", "PK but nothing else");

    EXPECT_TRUE(ZipExtractToFolder(win("empty.zip"), win("empty")));
    EXPECT_TRUE(fileExists(host("empty")));
    EXPECT_FALSE(ZipExtractToFolder(win("missing.zip"), win("missing")));
    EXPECT_FALSE(ZipExtractToFolder(win("junk.zip"), win("junk")));
}

// The name length is a 16-bit field, so 0xFFFF = 65535 bytes is the longest name and 0x10000 is
// one too many. The limit holds with and without UTF-8 names.
TEST_F(ZipUtilTest, AnEntryNameTheFormatCannotHoldIsRefused) {
    requireTools({"python3"});
    makeFile("a.txt", "a");
    zipFile zip = ZipCreate(win("names.zip"));
    ASSERT_NE(nullptr, zip);

    EXPECT_FALSE(ZipAddFile(zip, std::string(0x10000, 'n'), win("a.txt"), false));
    EXPECT_FALSE(ZipAddFile(zip, std::string(0x10000, 'n'), win("a.txt"), true));
    // Added after the two refusals on the same handle, which shows that a refused entry leaves the
    // archive fit for further ones.
    EXPECT_TRUE(ZipAddFile(zip, std::string(0xFFFF, 'n'), win("a.txt"), false));
    // The directory of entries is written on closing, so Python could not open the archive before
    // this.
    ASSERT_EQ(ZIP_OK, zipClose(zip, nullptr));

    const ToolResult listed = python(
        "z = zipfile.ZipFile('names.zip')\n"
        "print(z.testzip(), [len(name) for name in z.namelist()])\n");
    EXPECT_EQ(0, listed.status) << listed.output;
    EXPECT_EQ("None [65535]\n", listed.output);
}

TEST_F(ZipUtilTest, ASourceThatEndsBeforeItsSizeEndsItsEntry) {
    requireTools({"unzip"});
    // Kernel attribute files report a size of a page but hold a few bytes.
    const std::string source = "/sys/devices/system/cpu/online";
    struct stat st {};
    if (::stat(source.c_str(), &st) != 0 || st.st_size <= 0) GTEST_SKIP() << "no " << source;
    const std::string content = readFile(source);
    // The test needs a source whose reported size is larger than its content, and it is skipped on
    // systems where this file does not behave so.
    if (content.size() >= static_cast<size_t>(st.st_size)) GTEST_SKIP() << "size is exact";
    // The source lies outside the sandbox drive, so its folder gets a drive letter of its own to
    // be reachable by a Windows path.
    win32::DriveInfo kernel;
    kernel.letter = L'S';
    kernel.hostRoot = "/sys/devices/system/cpu";
    win32::DriveTable::instance().set(kernel);

    ASSERT_TRUE(ZipCompressPath("S:\\online", win("short.zip"), false));

    EXPECT_EQ(0, runTool("unzip -t " + quoted(host("short.zip"))).status);
    EXPECT_EQ(content, runTool("unzip -p " + quoted(host("short.zip")) + " online").output);
}

// What counts is each part between separators, not dots as such: "..a" and "a..b.txt" are ordinary
// names, and "./a" stays in its folder. Parts such as "..." and ".. " are refused as well, since
// Windows drops trailing dots and spaces from names. A colon after a letter or a leading separator
// would leave the target folder, and an empty name names nothing.
TEST(ZipEntryNameTest, SafeNamesAndUnsafeOnes) {
    for (const char* name : {"a.txt", "a/b/c.txt", "a\\b\\", "a..b.txt", "..a", "a/.b/", "./a"})
        EXPECT_TRUE(ZipIsSafeEntryName(name)) << name;
    for (const char* name : {"", "..", "../a", "a/../b", "a\\..\\b", "a/..", "/a", "\\a", "C:a",
                             "c:\\a", "a/.../b", "a/.. /b"})
        EXPECT_FALSE(ZipIsSafeEntryName(name)) << name;
}

}  // namespace
