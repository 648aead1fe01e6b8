// The log collection: what goes into the zip (log files only, never the settings, never
// through a link), the staging folder, and distinct names for collections in one second.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>

#include "foundation/StrUtil.h"
#include "foundation/ZipUtil.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/Time.h"
#include "testing/TestEnvironment.h"
#include "ui/shell/LogCollector.h"

using namespace Orvane;
using orvane::testing::fileExists;
using orvane::testing::readFile;
using orvane::testing::writeFile;

namespace {

// A fresh folder below the home folder (drive C:), removed with what it holds.
class HomeDir {
public:
    // Needs HOME to be set and a name without a single quote, because the path is put into a shell
    // command. Deleting first clears what an aborted run left behind.
    explicit HomeDir(const std::string& name)
        : path_(std::string(std::getenv("HOME")) + "/" + name) {
        std::system(("rm -rf '" + path_ + "' && mkdir -p '" + path_ + "'").c_str());
    }
    // rm removes a symbolic link itself and does not follow it, so clearing one folder leaves the
    // target of a link in it alone.
    ~HomeDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A failed conversion is reported without ending the test, and the path is then returned as it
// stands.
std::wstring windowsPath(const std::string& host) {
    std::wstring path;
    EXPECT_TRUE(win32::toWindowsPath(host, path)) << host;
    return path;
}

// An archive that cannot be opened gives an empty set, so a comparison with expected names fails
// instead of crashing. The set makes the order of the entries irrelevant.
std::set<std::string> entriesOf(const std::wstring& zip) {
    std::set<std::string> names;
    unzFile archive = ZipOpenForRead(wideToAnsi(zip));
    if (archive == nullptr) return names;
    // minizip reports the end of the list with a code other than UNZ_OK, which ends the loop.
    for (int at = unzGoToFirstFile(archive); at == UNZ_OK; at = unzGoToNextFile(archive)) {
        char name[512];
        unz_file_info info{};
        unzGetCurrentFileInfo(archive, &info, name, sizeof(name), nullptr, 0, nullptr, 0);
        names.insert(name);
    }
    unzClose(archive);
    return names;
}

// The data folder mixes real logs with things that must stay out of the zip: settings files, a
// folder whose name looks like a log, and a link with a log name that leads outside. The install
// folder adds two logs of its own.
class LogCollectorTest : public ::testing::Test {
protected:
    LogCollectorTest() {
        writeFile(data_.file("OrvaneUI.log"), "ui");
        writeFile(data_.file("OrvaneUI.log.3"), "ui rolled");
        writeFile(data_.file("Vaultine.log"), "engine");
        writeFile(data_.file("log4cpp.conf"), "conf");
        writeFile(data_.file("TomrelConfig.ini"), "config");
        ::mkdir(data_.file("UserData").c_str(), 0700);
        writeFile(data_.file("UserData") + "/Config.ini", "[USERINFO]\nPassword=secret\n");
        ::mkdir(data_.file("old.log").c_str(), 0700);
        writeFile(data_.file("old.log") + "/inside.txt", "x");
        writeFile(outside_.file("secret.txt"), "secret");
        // Checked, because without the link the test for the linked file would prove nothing.
        EXPECT_EQ(0,
                  ::symlink(outside_.file("secret.txt").c_str(), data_.file("Linked.log").c_str()));
        writeFile(install_.file("install.log"), "install");
        writeFile(install_.file("kqb.log"), "kqb");
        // The manual clock stands still between calls, so two collections in a test fall into the
        // same second.
        win32::setClock(&clock_);
    }
    ~LogCollectorTest() override { win32::resetClock(); }

    // Builds a new collector on each call, so nothing remembered in one object can explain why a
    // second collection gets another name.
    LogCollector collector() {
        return LogCollector(windowsPath(data_.path()), windowsPath(install_.path()));
    }

    HomeDir data_{"data"};
    HomeDir install_{"install"};
    HomeDir outside_{"outside"};
    win32::ManualClock clock_;
};

}  // namespace

TEST_F(LogCollectorTest, TheZipHoldsTheLogFilesOnly) {
    std::wstring zip;
    ASSERT_EQ(0, collector().collect(zip));
    // Compares the folder and the start of the file name. The last 18 characters, ".zip" among
    // them, are left out.
    EXPECT_EQ(windowsPath(data_.path()) + L"\\Orvane_Desk_Log\\Orvane_Desk_Log",
              zip.substr(0, zip.size() - 18));
    // The folder entry "logs/" counts too, which makes six entries. Comparing whole sets catches a
    // file too many as well as a missing one.
    const std::set<std::string> expected = {"logs/",
                                            "logs/install.log",
                                            "logs/kqb.log",
                                            "logs/OrvaneUI.log",
                                            "logs/OrvaneUI.log.3",
                                            "logs/Vaultine.log"};
    EXPECT_EQ(expected, entriesOf(zip));
    // The staging copy is gone; the linked file was never touched.
    EXPECT_FALSE(fileExists(data_.file("Orvane_Desk_Log/logs")));
    EXPECT_EQ("secret", readFile(outside_.file("secret.txt")));
}

TEST_F(LogCollectorTest, CollectionsInOneSecondGetNamesOfTheirOwn) {
    std::wstring first;
    std::wstring second;
    ASSERT_EQ(0, collector().collect(first));
    ASSERT_EQ(0, collector().collect(second));
    EXPECT_NE(first, second);
    // Cutting 4 characters removes ".zip", so the suffix is expected between the name and the
    // extension.
    EXPECT_EQ(first.substr(0, first.size() - 4) + L"_2.zip", second);
    // The first zip already lies below the data folder when the second is made, and it must not
    // end up inside it.
    EXPECT_EQ(entriesOf(first), entriesOf(second));
}

TEST_F(LogCollectorTest, AStagingFolderThatIsALinkIsReplacedAndItsTargetLeftAlone) {
    // If the link were followed, the staging copies would be written to the outside folder, and
    // cleaning up could delete what is there.
    EXPECT_EQ(0, ::symlink(outside_.path().c_str(), data_.file("Orvane_Desk_Log").c_str()));
    std::wstring zip;
    ASSERT_EQ(0, collector().collect(zip));
    EXPECT_FALSE(fileExists(outside_.file("logs")));
    EXPECT_TRUE(fileExists(outside_.file("secret.txt")));
    // Five log files and the folder entry: replacing the link costs none of the content.
    EXPECT_EQ(6u, entriesOf(zip).size());
}

TEST_F(LogCollectorTest, MissingInstallLogsAreSkipped) {
    ::unlink(install_.file("install.log").c_str());
    ::unlink(install_.file("kqb.log").c_str());
    std::wstring zip;
    // Zero means success, so an absent install log is no error and the data folder's logs are
    // still packed.
    ASSERT_EQ(0, collector().collect(zip));
    EXPECT_EQ(0u, entriesOf(zip).count("logs/install.log"));
    EXPECT_EQ(1u, entriesOf(zip).count("logs/Vaultine.log"));
}

TEST(LogCollectorNames, LogFilesAndTheirRollOvers) {
    // The rows cover the edges of the rule: case is ignored, something must stand before ".log",
    // and a roll-over needs a dot followed by digits alone. So "OrvaneUI.log.10" passes, while
    // "OrvaneUI.log." has no digit and "OrvaneUI.log.1a" has a letter.
    const struct {
        const wchar_t* name;
        bool log;
    } table[] = {{L"OrvaneUI.log", true}, {L"VAULTINE.LOG", true},   {L"OrvaneUI.log.10", true},
                 {L".log", false},        {L"OrvaneUI.log.", false}, {L"OrvaneUI.log.1a", false},
                 {L"Config.ini", false},  {L"OrvaneUI.logs", false}, {L"log4cpp.conf", false}};
    for (const auto& row : table)
        EXPECT_EQ(row.log, LogCollector::isLogFileName(row.name)) << row.name;
}
