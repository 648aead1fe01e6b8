#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/LogAssist.h"
#include "foundation/LogTrace.h"
#include "platform/win32/Time.h"
#include "testing/TestEnvironment.h"

namespace {

using orvane::testing::fileExists;
using orvane::testing::readFile;
using orvane::testing::sandboxDir;
using orvane::testing::writeFile;

// Drive C: is the sandbox's home folder.
const std::string kHostFolder = "/home/logs";
const char* const kConfig = "C:\\logs\\log4cpp.conf";
const char* const kLogFile = "C:\\logs\\Test.log";

std::string hostPath(const std::string& name) { return sandboxDir() + kHostFolder + "/" + name; }

std::string configText(const std::string& priority) {
    return "log4cpp.rootCategory=" + priority + "\n"
           "log4cpp.appender.file=RollingFileAppender\n"
           "log4cpp.appender.file.fileName=Shipped.log\n"
           "log4cpp.appender.file.maxFileSize=1048576\n"
           "log4cpp.appender.file.maxBackupIndex=3\n"
           "log4cpp.appender.file.layout=PatternLayout\n"
           "log4cpp.appender.file.layout.ConversionPattern=%m%n\n";
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The text of a line after its "[module] [level] [function,line]: (thread) " prefix.
std::string body(const std::string& line) {
    const size_t end = line.find(") ");
    return end == std::string::npos ? line : line.substr(end + 2);
}

std::vector<std::string> bodies(const std::string& text) {
    std::vector<std::string> out;
    for (const auto& line : lines(text)) out.push_back(body(line));
    return out;
}

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class LogAssistTest : public ::testing::Test {
protected:
    void start(const std::string& priority) {
        writeFile(hostPath("log4cpp.conf"), configText(priority));
        ASSERT_EQ(CLogAssist::InitFileLog(kConfig, kLogFile), 0);
    }
    void TearDown() override { CLogAssist::UnInitFileLog(); }
    std::string logText() { return readFile(hostPath("Test.log")); }
};

TEST_F(LogAssistTest, LevelFilterFollowsTheRootPriority) {
    start("ERROR");
    EXPECT_EQ(CLogAssist::currentLevel(), 300);
    for (int level : {LOG_EMERG, LOG_ERROR, LOG_WARNING, LOG_EVENT, LOG_TRACE})
        CLogAssist::WriteLog("f", 1, "M", level, 0, "level %d", level);
    EXPECT_EQ(bodies(logText()), (std::vector<std::string>{"level 0[0]", "level 300[0]"}));
    EXPECT_EQ(count(logText(), "startup log service"), 0u);  // the banner is at 500
}

TEST_F(LogAssistTest, LinePrefixAndMultiLineSplit) {
    start("DEBUG");
    CLogAssist::WriteLog("Owner::call", 42, "Mod", LOG_WARNING, 7, "a\n\nb");
    CLogAssist::WriteLog("f", 1, "M", LOG_EVENT, 1, "%s", "");
    CLogAssist::WriteLog("f", 1, "M", LOG_EVENT, 2, "\n");
    CLogAssist::WriteLog("f", 1, "ModuleWordLongerThan12", LOG_EVENT, 3, "c\r\nd");
    CLogAssist::WriteLog("f", 1, "M", 123, 4, "odd level");

    std::vector<std::string> all = lines(logText());
    std::vector<std::string> own(all.end() - 5, all.end());
    const std::regex first(R"(\[         Mod\] \[WARNING\] \[Owner::call,42\]: \( *\d+\) a\[7\])");
    const std::regex second(R"(\[         Mod\] \[WARNING\] \[Owner::call,42\]: \( *\d+\) b)");
    EXPECT_TRUE(std::regex_match(own[0], first)) << own[0];
    EXPECT_TRUE(std::regex_match(own[1], second)) << own[1];
    EXPECT_EQ(own[2].rfind("[ModuleWordLongerThan12] [  EVENT] [f,1]: (", 0), 0u) << own[2];
    EXPECT_EQ(body(own[2]), "c\r[3]");  // a carriage return stays part of its piece
    EXPECT_EQ(body(own[3]), "d");
    EXPECT_EQ(own[4].rfind("[           M] [UNKNOWN] [f,1]: (", 0), 0u) << own[4];
    EXPECT_EQ(count(logText(), "[1]") + count(logText(), "[2]"), 0u);
}

TEST_F(LogAssistTest, OverlongPrefixIsCutAt255Characters) {
    start("DEBUG");
    const std::string function(300, 'f');
    CLogAssist::WriteLog(function.c_str(), 1, "M", LOG_EVENT, 0, "message");
    const std::string last = lines(logText()).back();
    EXPECT_EQ(last.size(), 255u + std::string("message[0]").size());
    EXPECT_EQ(last.substr(255), "message[0]");
}

TEST_F(LogAssistTest, StartBannerOnceAndStopBanner) {
    start("DEBUG");
    EXPECT_EQ(CLogAssist::InitFileLog(kConfig, kLogFile), 0);
    EXPECT_FALSE(fileExists(hostPath("log4cpp.conf.tmp")));
    CLogAssist::UnInitFileLog();
    CLogAssist::UnInitFileLog();

    const std::vector<std::string> got = bodies(logText());
    ASSERT_EQ(got.size(), 14u);
    const std::string border(62, '#');
    const std::string blank = "#" + std::string(61, ' ');
    EXPECT_EQ(got[0], border + "[0]");  // the code mark closes the first line only
    EXPECT_EQ(got[1], blank);
    EXPECT_EQ(got[2], "#                    [startup log service]                    ");
    EXPECT_TRUE(std::regex_match(
        got[3], std::regex(R"(# {20}\[\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\]  {18})")))
        << got[3];
    EXPECT_EQ(got[4], "#                    [level: TRACE       ]       ");
    EXPECT_EQ(got[5], blank);
    EXPECT_EQ(got[6], border);
    EXPECT_EQ(got[7], border + "[0]");
    EXPECT_EQ(got[9], "#                    [shutdown log service]                   ");
    EXPECT_EQ(count(logText(), "startup log service"), 1u);
    EXPECT_EQ(lines(logText())[0].rfind("[     LogInfo] [  EVENT] [CLogAssist::InitFileLog,355]", 0),
              0u);

    EXPECT_EQ(CLogAssist::currentLevel(), -1);
    CLogAssist::WriteLog("f", 1, "M", LOG_EMERG, 0, "after stop");
    EXPECT_EQ(count(logText(), "after stop"), 0u);
}

TEST_F(LogAssistTest, LinesOfOneCallStayTogetherAcrossThreads) {
    start("DEBUG");
    const int threads = 6, calls = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t)
        writers.emplace_back([t] {
            for (int c = 0; c < calls; ++c)
                CLogAssist::WriteLog("f", 1, "M", LOG_EVENT, 0, "t%d c%d one\nt%d c%d two\nt%d c%d three",
                                     t, c, t, c, t, c);
        });
    for (auto& writer : writers) writer.join();

    std::vector<std::string> got = bodies(logText());
    got.erase(got.begin(), got.begin() + 7);  // the start banner
    ASSERT_EQ(got.size(), static_cast<size_t>(threads * calls * 3));
    for (size_t i = 0; i < got.size(); i += 3) {
        const std::string call = got[i].substr(0, got[i].find(" one"));
        EXPECT_EQ(got[i], call + " one[0]");
        EXPECT_EQ(got[i + 1], call + " two");
        EXPECT_EQ(got[i + 2], call + " three");
    }
}

TEST_F(LogAssistTest, RestartAfterStopLogsAgain) {
    start("DEBUG");
    CLogAssist::UnInitFileLog();
    start("WARN");
    EXPECT_EQ(CLogAssist::currentLevel(), 400);
    CLogAssist::WriteLog("f", 1, "M", LOG_ERROR, 0, "second run");
    EXPECT_EQ(count(logText(), "second run[0]"), 1u);
}

TEST_F(LogAssistTest, ShippedConfigurationStartsTheLog) {
    writeFile(hostPath("log4cpp.conf"),
              readFile(orvane::testing::sourceDir() + "/resources/log4cpp.conf"));
    ASSERT_EQ(CLogAssist::InitFileLog(kConfig, kLogFile), 0);
    EXPECT_EQ(CLogAssist::currentLevel(), LOG_TRACE);
    CLogAssist::WriteLog("f", 1, "M", LOG_TRACE, 0, "shipped");
    const std::vector<std::string> got = lines(logText());
    ASSERT_FALSE(got.empty());
    // The shipped layout puts the time in front of each line.
    EXPECT_TRUE(std::regex_match(got.back(),
                                 std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,\d{3} \[ +M\] \[  TRACE\] .* shipped\[0\])")))
        << got.back();
}

TEST_F(LogAssistTest, TheLogFolderAndFilesAreTheUsersAlone) {
    const std::string folder = sandboxDir() + kHostFolder;
    ::chmod(folder.c_str(), 0755);
    writeFile(hostPath("log4cpp.conf"),
              readFile(orvane::testing::sourceDir() + "/resources/log4cpp.conf"));
    ::chmod(hostPath("log4cpp.conf").c_str(), 0644);
    ASSERT_EQ(CLogAssist::InitFileLog(kConfig, kLogFile), 0);
    CLogAssist::WriteLog("f", 1, "M", LOG_ERROR, 0, "C:\\Users\\someone\\private.txt");
    struct Case {
        std::string path;
        mode_t mode;
    } cases[] = {{folder, 0700}, {hostPath("log4cpp.conf"), 0600}, {hostPath("Test.log"), 0600}};
    for (const Case& c : cases) {
        struct stat st {};
        ASSERT_EQ(0, ::stat(c.path.c_str(), &st)) << c.path;
        EXPECT_EQ(c.mode, st.st_mode & 0777) << c.path;
    }
}

TEST_F(LogAssistTest, RewriteTurnsTheFileAppenderAndRootIntoOwnOnes) {
    writeFile(hostPath("log4cpp.conf"),
              "# shipped\r\n"
              "log4cpp.rootCategory=INFO, file\r\n"
              "log4cpp.appender.file=RollingFileAppender\n"
              "log4cpp.appender.file.fileName=x.log\n"
              "log4cpp.appender.file.layout=PatternLayout\n"
              "log4cpp.appender.filer=FileAppender\n"
              "log4cpp.category.other=DEBUG, filer\n");
    ASSERT_TRUE(CLogAssist::rewriteConfig(kConfig, "C:\\logs\\Orvane UI.log"));
    EXPECT_EQ(CLogAssist::categoryNameFor("C:\\logs\\Orvane UI.log"), "Orvane_UI_log");
    EXPECT_EQ(readFile(hostPath("log4cpp.conf.tmp")),
              "# shipped\n"
              "log4cpp.rootCategory=INFO\n"
              "log4cpp.category.Orvane_UI_log=INFO, Orvane_UI_log_file\n"
              "log4cpp.additivity.Orvane_UI_log=false\n"
              "log4cpp.appender.Orvane_UI_log_file=RollingFileAppender\n"
              "appender.Orvane_UI_log_file.fileName=" + hostPath("Orvane UI.log") + "\n"
              "log4cpp.appender.Orvane_UI_log_file.layout=PatternLayout\n"
              "log4cpp.appender.filer=FileAppender\n"
              "log4cpp.category.other=DEBUG, filer\n");
}

TEST_F(LogAssistTest, RootWithoutAppendersStillGivesTheCategoryItsFile) {
    writeFile(hostPath("log4cpp.conf"), configText("DEBUG"));
    ASSERT_TRUE(CLogAssist::rewriteConfig(kConfig, kLogFile));
    const std::string tmp = readFile(hostPath("log4cpp.conf.tmp"));
    EXPECT_EQ(count(tmp, "log4cpp.category.Test_log=DEBUG, Test_log_file\n"), 1u) << tmp;
    EXPECT_EQ(count(tmp, "log4cpp.rootCategory=DEBUG\n"), 1u) << tmp;
}

TEST_F(LogAssistTest, MissingConfigFailsAndDropsEveryCall) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(CLogAssist::InitFileLog("C:\\logs\\none.conf", kLogFile), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "can not open configure file of C:\\logs\\none.conf.\n"
              "can not modify configure file of C:\\logs\\none.conf.\n");
    EXPECT_EQ(CLogAssist::currentLevel(), -1);
    CLogAssist::WriteLog("f", 1, "M", LOG_EMERG, 0, "dropped");
    EXPECT_FALSE(fileExists(hostPath("Test.log")));
}

TEST_F(LogAssistTest, RefusedConfigurationFailsWithoutStarting) {
    writeFile(hostPath("log4cpp.conf"), "log4cpp.rootCategory=DEBUG, file\n"
                                        "log4cpp.appender.file=NoSuchAppender\n"
                                        "log4cpp.appender.file.fileName=x.log\n");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(CLogAssist::InitFileLog(kConfig, kLogFile), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "unkown error occur on init log file of C:\\logs\\log4cpp.conf.\n");
    EXPECT_EQ(CLogAssist::currentLevel(), -1);
    EXPECT_FALSE(fileExists(hostPath("log4cpp.conf.tmp")));
    // A good configuration afterwards starts normally.
    start("DEBUG");
    CLogAssist::WriteLog("f", 1, "M", LOG_EVENT, 0, "works");
    EXPECT_EQ(count(logText(), "works[0]"), 1u);
}

TEST_F(LogAssistTest, TraceObjectLogsEntryAndElapsedTime) {
    win32::ManualClock clock;
    win32::setClock(&clock);
    start("DEBUG");
    {
        TraceObject trace("Tracer", "Owner::work");
        clock.advanceMs(1500);
    }
    win32::resetClock();
    const std::string text = logText();
    EXPECT_EQ(count(text, "[TraceObject::TraceObject,159]: ("), 1u);
    EXPECT_EQ(count(text, ") Owner::work Entered[0]"), 1u) << text;
    EXPECT_EQ(count(text, "[      Tracer] [  EVENT] [TraceObject::~TraceObject,166]: ("), 1u);
    EXPECT_EQ(count(text, ") Owner::work Exited | 1500 ms[0]"), 1u) << text;
}

TEST(LogAssistNames, LevelNamesAndTimeStamp) {
    EXPECT_STREQ(CLogAssist::getLevelName(0), "EMERG");
    EXPECT_STREQ(CLogAssist::getLevelName(300), "ERROR");
    EXPECT_STREQ(CLogAssist::getLevelName(400), "WARNING");
    EXPECT_STREQ(CLogAssist::getLevelName(500), "EVENT");
    EXPECT_STREQ(CLogAssist::getLevelName(700), "TRACE");
    EXPECT_STREQ(CLogAssist::getLevelName(600), "UNKNOWN");

    orvane::testing::setEnv("TZ", "UTC");
    win32::ManualClock clock;  // 2024-01-01 00:00:00 UTC
    clock.advanceMs((3 * 3600 + 4 * 60 + 5) * 1000);
    win32::setClock(&clock);
    EXPECT_EQ(CLogAssist::getTimeStamp(), "[2024/01/01 03:04:05] ");
    win32::resetClock();
}

}  // namespace
