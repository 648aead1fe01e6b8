#pragma once
// The log facade of a deliverable over log4cpp. Each deliverable (each copy of the
// foundation) logs through its own category, named after its log file, with additivity
// off and its own archiving roll-over appender, so deliverables in one process keep
// separate logs; the other deliverables' categories are never touched.
//
// Thread safety: every member may be called from any thread. One mutex of the facade
// serialises start, stop and the log4cpp calls of every write, so the lines of one call
// stay together; a call above the current level returns after one compare, before any
// formatting or locking. The facade never reports its own failures through the log.
// A library holding a copy of the foundation must stop its log before it is unloaded:
// its appender's code lives in that library.
#include <atomic>
#include <cstdarg>
#include <string>

// log4cpp priorities the program uses; a smaller value is more severe.
enum LogLevel {
    LOG_EMERG = 0,
    LOG_ERROR = 300,
    LOG_WARNING = 400,
    LOG_EVENT = 500,
    LOG_TRACE = 700,
};

class CLogAssist {
public:
    // Starts logging from the property file at configPath (Windows paths in the ANSI code
    // page), writing to logFilePath. 0 on success or when already started, -1 on failure
    // (the facade then stays stopped and drops every call); an empty logFilePath fails.
    // Levels in the property file use log4cpp's names (DEBUG is 700, WARN 400).
    static int InitFileLog(const std::string& configPath, const std::string& logFilePath);
    // Writes the stop banner and removes this deliverable's appenders. Waits for running
    // archive passes. Does nothing when stopped.
    static void UnInitFileLog();

    // Writes one line per non-empty line of the formatted message, each with the prefix
    // "[module] [level] [function,line]: (thread) "; the first one ends with "[code]".
    // The format follows the Windows dialect of formatString (foundation/StrUtil.h); the
    // thread is GetCurrentThreadId. Always returns 0.
    // The level test is inlined at the call, so a call above the level costs one load and
    // one compare, before any argument is passed on.
#if defined(__clang__)
    static int WriteLog(const char* function, int line, const char* module, int level,
                        int code, const char* format, ...)
        __attribute__((format(printf, 6, 7)));
#else
    __attribute__((always_inline, format(printf, 6, 7))) static inline int WriteLog(
        const char* function, int line, const char* module, int level, int code,
        const char* format, ...) {
        if (level > level_.load(std::memory_order_relaxed)) return 0;
        return writeEnabled(function, line, module, level, code, format,
                            __builtin_va_arg_pack());
    }
#endif

    static const char* getLevelName(int level);
    // "[yyyy/mm/dd hh:mm:ss] " in local time.
    static std::string getTimeStamp();
    // The printf result; empty on an encoding error, past 1 MiB or without memory.
    static std::string formatV(const char* format, va_list args);
    // Writes configPath + ".tmp": the shipped file with its file appender and root category
    // turned into this deliverable's. The file name line names the log file's host path,
    // since log4cpp opens it itself. False when it cannot be read or written.
    static bool rewriteConfig(const std::string& configPath, const std::string& logFilePath);
    // The log's folder and its configuration: the user's alone (0700, 0600).
    static void makeLogFilesPrivate(const std::string& configPath, const std::string& logFilePath);

    // The level in effect: -1 while stopped.
    static int currentLevel() { return level_.load(std::memory_order_relaxed); }
    // Category and appender names this deliverable uses for a log file: its file name
    // with every character other than a letter, digit or "_" turned into "_" (a dot would
    // make log4cpp build a category hierarchy).
    static std::string categoryNameFor(const std::string& logFilePath);
    static std::string appenderNameFor(const std::string& logFilePath);

private:
    CLogAssist() = delete;
    ~CLogAssist() = delete;

    static std::string banner(const char* title, bool finalNewline);

    // WriteLog past its level test.
    static int writeEnabled(const char* function, int line, const char* module, int level,
                            int code, const char* format, ...)
        __attribute__((format(printf, 6, 7)));

    static void writeLine(int level, const std::string& line);

    static std::atomic<int> level_;
};
