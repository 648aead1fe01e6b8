#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/LogArchiver.h"
#include "foundation/LogAssist.h"
#include "foundation/LogRollingFileAppender.h"
#include "foundation/ZipUtil.h"
#include "testing/TestEnvironment.h"

#include <log4cpp/PatternLayout.hh>

namespace {

using orvane::testing::fileExists;
using orvane::testing::readFile;
using orvane::testing::sandboxDir;
using orvane::testing::writeFile;

// Drive C: is the sandbox's home folder.
const std::string kLogFile = "C:\\arch\\Test.log";

std::string host(const std::string& relative) { return sandboxDir() + "/home/arch/" + relative; }
std::string archiveHost(unsigned k) {
    return host("Log/Test.log." + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".zip");
}

// Archive k unpacked into a folder of its own; the host path of that folder.
std::string unpackArchive(unsigned k) {
    static unsigned extraction = 0;
    const std::string folder = "out" + std::to_string(++extraction);
    EXPECT_TRUE(ZipExtractToFolder(logArchiveName(kLogFile, k), "C:\\arch\\" + folder)) << k;
    return host(folder);
}

// The content of the one entry of an archive that packed the backup of that name.
std::string packedBackup(unsigned k, const std::string& backupName) {
    const std::string folder = unpackArchive(k);
    std::string listing;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        listing += " " + entry.path().filename().string();
    if (listing != " " + backupName) return "<unpacked:" + listing + ">";
    return readFile(folder + "/" + backupName);
}

// Everything the archive holds, one entry after the other.
std::string archiveContent(unsigned k) {
    std::string content;
    for (const auto& entry : std::filesystem::directory_iterator(unpackArchive(k)))
        content += readFile(entry.path().string());
    return content;
}

class LogArchiverTest : public ::testing::Test {
protected:
    void SetUp() override { writeFile(host("Test.log"), "current\n"); }
    void writeArchives(unsigned upTo) {
        for (unsigned k = 1; k <= upTo; ++k) writeFile(archiveHost(k), "archive " + std::to_string(k));
    }
};

TEST(LogArchiveNames, BackupsAndArchives) {
    EXPECT_EQ(logBackupName(kLogFile, 3, 2), "C:\\arch\\Test.log.03");
    EXPECT_EQ(logBackupName(kLogFile, 3, 1), "C:\\arch\\Test.log.3");
    EXPECT_EQ(logArchiveName(kLogFile, 1), "C:\\arch\\Log\\Test.log.01.zip");
    EXPECT_EQ(logArchiveName(kLogFile, 10), "C:\\arch\\Log\\Test.log.10.zip");
    EXPECT_EQ(logArchiveFolder("D:/x/y.log"), "D:/x/Log");
}

TEST_F(LogArchiverTest, MaximumIndexOneDoesNothing) {
    writeFile(host("Test.log.1"), "backup");
    zipLogBackups(1, 1, kLogFile);
    EXPECT_TRUE(fileExists(host("Test.log.1")));
    EXPECT_FALSE(fileExists(host("Log")));
}

TEST_F(LogArchiverTest, TenArchivesPresentTheOldestGoesAndTheRestShift) {
    writeArchives(10);
    writeFile(host("Test.log.1"), "newest backup\n");
    zipLogBackups(3, 1, kLogFile);

    EXPECT_FALSE(fileExists(host("Test.log.1")));
    EXPECT_EQ(packedBackup(1, "Test.log.1"), "newest backup\n");
    for (unsigned k = 2; k <= 10; ++k) EXPECT_EQ(readFile(archiveHost(k)), "archive " + std::to_string(k - 1));
    EXPECT_FALSE(fileExists(archiveHost(11)));
    EXPECT_EQ(readFile(host("Test.log")), "current\n");
}

TEST_F(LogArchiverTest, TwoBackupsNewestEndsAsArchiveOne) {
    writeFile(host("Test.log.1"), "backup one");
    writeFile(host("Test.log.2"), "backup two");
    zipLogBackups(3, 1, kLogFile);
    EXPECT_EQ(packedBackup(1, "Test.log.1"), "backup one");
    EXPECT_EQ(packedBackup(2, "Test.log.2"), "backup two");
    EXPECT_FALSE(fileExists(host("Test.log.1")));
    EXPECT_FALSE(fileExists(host("Test.log.2")));
}

TEST_F(LogArchiverTest, NothingToPackKeepsEveryArchive) {
    writeArchives(10);
    zipLogBackups(10, 2, kLogFile);
    for (unsigned k = 1; k <= 10; ++k) EXPECT_EQ(readFile(archiveHost(k)), "archive " + std::to_string(k));
}

TEST_F(LogArchiverTest, FailedPackLosesNeitherArchiveNorBackup) {
    writeArchives(10);
    writeFile(host("Test.log.1"), "backup");
    // A folder where the pack's temporary archive would go makes the pack fail.
    writeFile(host("Log/Test.log.packing/blocker"), "x");
    zipLogBackups(3, 1, kLogFile);
    EXPECT_EQ(readFile(host("Test.log.1")), "backup");
    for (unsigned k = 1; k <= 10; ++k) EXPECT_EQ(readFile(archiveHost(k)), "archive " + std::to_string(k));
}

TEST_F(LogArchiverTest, UnusableArchiveFolderEndsThePassHarmlessly) {
    writeFile(host("Log"), "a file where the folder should be");
    writeFile(host("Test.log.1"), "backup");
    zipLogBackups(3, 1, kLogFile);
    EXPECT_EQ(readFile(host("Test.log.1")), "backup");
    EXPECT_EQ(readFile(host("Log")), "a file where the folder should be");
}

TEST_F(LogArchiverTest, ArchiverRunsQueuedPassesBeforeItEnds) {
    writeFile(host("Test.log.1"), "backup");
    {
        LogArchiver archiver(kLogFile, 3, 1);
        archiver.requestPass();
        archiver.requestPass();
    }
    EXPECT_FALSE(fileExists(host("Test.log.1")));
    EXPECT_EQ(packedBackup(1, "Test.log.1"), "backup");
    EXPECT_FALSE(fileExists(archiveHost(2)));
}

TEST_F(LogArchiverTest, RollOverWaitsWhileAPassHoldsTheBackups) {
    LogRollingFileAppender appender("a", host("Test.log"), 1 << 20, 3, true, 0644, kLogFile);
    {
        std::unique_lock<std::mutex> pass = appender.archiver().tryHoldBackups();
        ASSERT_TRUE(pass.owns_lock());
        appender.rollOver();
        EXPECT_FALSE(fileExists(host("Test.log.1")));  // not renamed under the pass
    }
    appender.rollOver();
    appender.archiver().waitIdle();
    EXPECT_EQ(packedBackup(1, "Test.log.1"), "current\n");
    EXPECT_FALSE(fileExists(host("Test.log.1")));
}

// The whole road: the facade's configured appender rolls over and its backups end up
// archived, every line kept somewhere.
TEST(LogRollOver, FacadeArchivesRolledLogsAndLosesNoLine) {
    writeFile(host("log4cpp.conf"), "log4cpp.rootCategory=DEBUG\n"
                                    "log4cpp.appender.file=RollingFileAppender\n"
                                    "log4cpp.appender.file.fileName=Shipped.log\n"
                                    "log4cpp.appender.file.maxFileSize=2000\n"
                                    "log4cpp.appender.file.maxBackupIndex=3\n"
                                    "log4cpp.appender.file.layout=PatternLayout\n"
                                    "log4cpp.appender.file.layout.ConversionPattern=%m%n\n");
    ASSERT_EQ(CLogAssist::InitFileLog("C:\\arch\\log4cpp.conf", kLogFile), 0);
    const int total = 60;
    for (int i = 0; i < total; ++i)
        CLogAssist::WriteLog("f", 1, "M", LOG_EVENT, 0, "line %03d %s", i, std::string(80, 'x').c_str());
    CLogAssist::UnInitFileLog();  // waits for the passes

    std::string everything = readFile(host("Test.log"));
    for (unsigned index = 1; index <= 3; ++index)
        if (fileExists(host("Test.log." + std::to_string(index))))
            everything += readFile(host("Test.log." + std::to_string(index)));
    unsigned archives = 0;
    for (unsigned k = 1; k <= 10 && fileExists(archiveHost(k)); ++k, ++archives)
        everything += archiveContent(k);
    EXPECT_GE(archives, 1u);
    for (int i = 0; i < total; ++i) {
        char mark[16];
        std::snprintf(mark, sizeof mark, "line %03d ", i);
        EXPECT_NE(everything.find(mark), std::string::npos) << mark;
    }
}

}  // namespace
