// CLogAssist::WriteLog beside plain log4cpp writing the same lines (same prefix, same
// text) through the same category and appender, and the cost of a call at a disabled
// level for both. The log goes to a temporary folder mapped as drive L:.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <log4cpp/Category.hh>

#include "foundation/LogAssist.h"
#include "platform/win32/DriveTable.h"

namespace {

namespace fs = std::filesystem;

const char* const kConfig = "L:\\log4cpp.conf";
const char* const kLogFile = "L:\\Bench.log";

// Starts the facade at INFO (600): EVENT (500) lines pass, TRACE (700) lines are dropped.
class LogSetup {
public:
    LogSetup()
        : root_(fs::temp_directory_path() /
                ("orvane-logbench-" +
                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()))) {
        fs::create_directories(root_);
        win32::DriveInfo drive;
        drive.letter = L'L';
        drive.hostRoot = root_.string();
        win32::DriveTable::instance().set(drive);
        std::ofstream(root_ / "log4cpp.conf")
            << "log4cpp.rootCategory=INFO\n"
               "log4cpp.appender.file=RollingFileAppender\n"
               "log4cpp.appender.file.fileName=Shipped.log\n"
               "log4cpp.appender.file.maxFileSize=1073741824\n"
               "log4cpp.appender.file.maxBackupIndex=1\n"
               "log4cpp.appender.file.layout=PatternLayout\n"
               "log4cpp.appender.file.layout.ConversionPattern=%d{%Y-%m-%d %H:%M:%S,%l} %m%n\n";
        started_ = CLogAssist::InitFileLog(kConfig, kLogFile) == 0;
        category_ = &log4cpp::Category::getInstance(CLogAssist::categoryNameFor(kLogFile));
    }
    ~LogSetup() {
        CLogAssist::UnInitFileLog();
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    bool started() const { return started_; }
    log4cpp::Category& category() { return *category_; }

private:
    fs::path root_;
    bool started_ = false;
    log4cpp::Category* category_ = nullptr;
};

LogSetup& setup() {
    static LogSetup instance;
    return instance;
}

void BM_WriteLog(benchmark::State& state) {
    if (!setup().started()) return state.SkipWithError("the log did not start");
    int i = 0;
    for (auto _ : state)
        CLogAssist::WriteLog("Bench::writeLog", 42, "Bench", LOG_EVENT, 0,
                             "upload task %d of folder %s done", ++i, "C:\\Users\\me\\Docs");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteLog);

void BM_PlainLog4cpp(benchmark::State& state) {
    if (!setup().started()) return state.SkipWithError("the log did not start");
    log4cpp::Category& category = setup().category();
    int i = 0;
    for (auto _ : state)
        category.log(LOG_EVENT, "[%12s] [%7s] [%s,%d]: (%5lu) upload task %d of folder %s done[%d]",
                     "Bench", "EVENT", "Bench::writeLog", 42, 1ul, ++i, "C:\\Users\\me\\Docs", 0);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainLog4cpp);

void BM_WriteLogDisabledLevel(benchmark::State& state) {
    if (!setup().started()) return state.SkipWithError("the log did not start");
    int i = 0;
    for (auto _ : state)
        CLogAssist::WriteLog("Bench::writeLog", 42, "Bench", LOG_TRACE, 0,
                             "upload task %d of folder %s done", ++i, "C:\\Users\\me\\Docs");
}
BENCHMARK(BM_WriteLogDisabledLevel);

void BM_PlainLog4cppDisabledLevel(benchmark::State& state) {
    if (!setup().started()) return state.SkipWithError("the log did not start");
    log4cpp::Category& category = setup().category();
    int i = 0;
    for (auto _ : state)
        category.log(LOG_TRACE, "upload task %d of folder %s done", ++i, "C:\\Users\\me\\Docs");
}
BENCHMARK(BM_PlainLog4cppDisabledLevel);

}  // namespace

BENCHMARK_MAIN();
