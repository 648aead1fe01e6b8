#include "foundation/LogAssist.h"

#include <cstdio>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <vector>

#include <log4cpp/Category.hh>
#include <log4cpp/PropertyConfigurator.hh>

#include "foundation/LogRollingFileAppender.h"
#include "foundation/StrUtil.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/Files.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Threads.h"
#include "platform/win32/Time.h"

std::atomic<int> CLogAssist::level_{-1};

namespace {

struct LogState {
    std::mutex mutex;  // serialises start, stop and the body of every write
    bool started = false;
    log4cpp::Category* category = nullptr;
};

LogState& logState() {
    static LogState state;
    return state;
}

const char* orEmpty(const char* text) { return text ? text : ""; }

std::string trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The key without the "log4cpp." or "log4j." that the configurator accepts in front.
std::string bareKey(const std::string& key) {
    for (const char* prefix : {"log4cpp.", "log4j."}) {
        const std::string p(prefix);
        if (key.compare(0, p.size(), p) == 0) return key.substr(p.size());
    }
    return key;
}

bool readTextLines(const std::string& path, std::vector<std::string>& lines) {
    HANDLE file = CreateFileW(ansiToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::string content;
    char block[4096];
    DWORD got = 0;
    bool ok = true;
    while ((ok = ReadFile(file, block, sizeof block, &got, nullptr) != FALSE) && got > 0)
        content.append(block, got);
    CloseHandle(file);
    if (!ok) return false;
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();  // text mode
        lines.push_back(line);
        start = end + 1;
    }
    return true;
}

bool writeTextFile(const std::string& path, const std::string& content) {
    HANDLE file = CreateFileW(ansiToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written,
                              nullptr) != FALSE &&
                    written == content.size();
    return CloseHandle(file) != FALSE && ok;
}

// Turns the shipped lines of the file appender and the root category into this
// deliverable's appender and category, so that deliverables sharing log4cpp in one
// process keep their own files. The root line stays (the configurator needs one) but
// loses its appenders: an appender listed by two categories would be deleted twice.
class ConfigRewriter {
public:
    ConfigRewriter(const std::string& hostLogPath, const std::string& category,
                   const std::string& appender)
        : hostLogPath_(hostLogPath), category_(category), appender_(appender) {}

    std::string rewrite(const std::vector<std::string>& lines) {
        for (const auto& line : lines)
            if (bareKey(trim(line.substr(0, line.find('=')))) == "appender.file") hasFileAppender_ = true;
        std::string out;
        for (const auto& line : lines) out += rewriteLine(line);
        return out;
    }

private:
    std::string rewriteLine(const std::string& line) const {
        if (line.find("appender.file.fileName=") != std::string::npos)
            return "appender." + appender_ + ".fileName=" + hostLogPath_ + "\n";
        const size_t equals = line.find('=');
        if (equals == std::string::npos) return line + "\n";
        const std::string key = bareKey(trim(line.substr(0, equals)));
        const std::string value = line.substr(equals + 1);
        if (key == "rootCategory") return rootLines(value);
        const std::string fileKey = "appender.file";
        if (key == fileKey || key.compare(0, fileKey.size() + 1, fileKey + ".") == 0)
            return "log4cpp.appender." + appender_ + key.substr(fileKey.size()) + "=" + value + "\n";
        return line + "\n";
    }

    std::string rootLines(const std::string& value) const {
        std::vector<std::string> parts;
        size_t start = 0;
        for (size_t comma; (comma = value.find(',', start)) != std::string::npos; start = comma + 1)
            parts.push_back(trim(value.substr(start, comma - start)));
        parts.push_back(trim(value.substr(start)));

        std::string categoryValue = parts[0];
        bool listsOwnAppender = false;
        for (size_t i = 1; i < parts.size(); ++i) {
            if (parts[i].empty()) continue;
            const bool isFile = parts[i] == "file";
            listsOwnAppender = listsOwnAppender || isFile;
            categoryValue += ", " + (isFile ? appender_ : parts[i]);
        }
        if (hasFileAppender_ && !listsOwnAppender) categoryValue += ", " + appender_;
        return "log4cpp.rootCategory=" + parts[0] + "\n" + "log4cpp.category." + category_ + "=" +
               categoryValue + "\n" + "log4cpp.additivity." + category_ + "=false\n";
    }

    const std::string hostLogPath_;
    const std::string category_;
    const std::string appender_;
    bool hasFileAppender_ = false;
};

std::string safeName(const std::string& logFilePath) {
    const size_t separator = logFilePath.find_last_of("\\/");
    std::string name =
        separator == std::string::npos ? logFilePath : logFilePath.substr(separator + 1);
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_';
        if (!plain) c = '_';
    }
    return name;
}

void deleteFile(const std::string& path) { DeleteFileW(ansiToWide(path).c_str()); }

}  // namespace

std::string CLogAssist::categoryNameFor(const std::string& logFilePath) {
    return safeName(logFilePath);
}

std::string CLogAssist::appenderNameFor(const std::string& logFilePath) {
    return safeName(logFilePath) + "_file";
}

const char* CLogAssist::getLevelName(int level) {
    switch (level) {
    case LOG_EMERG: return "EMERG";
    case LOG_ERROR: return "ERROR";
    case LOG_WARNING: return "WARNING";
    case LOG_EVENT: return "EVENT";
    case LOG_TRACE: return "TRACE";
    default: return "UNKNOWN";
    }
}

std::string CLogAssist::getTimeStamp() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[64];
    std::snprintf(text, sizeof text, "[%04u/%02u/%02u %02u:%02u:%02u] ", now.wYear, now.wMonth,
                  now.wDay, now.wHour, now.wMinute, now.wSecond);
    return text;
}

std::string CLogAssist::formatV(const char* format, va_list args) {
    return formatStringV(format, args);
}

bool CLogAssist::rewriteConfig(const std::string& configPath, const std::string& logFilePath) {
    std::vector<std::string> lines;
    if (!readTextLines(configPath, lines)) {
        std::printf("can not open configure file of %s.\n", configPath.c_str());
        return false;
    }
    std::string hostLogPath;
    if (win32::toHostPath(ansiToWide(logFilePath), hostLogPath) != ERROR_SUCCESS) return false;
    ConfigRewriter rewriter(hostLogPath, categoryNameFor(logFilePath), appenderNameFor(logFilePath));
    if (!writeTextFile(configPath + ".tmp", rewriter.rewrite(lines))) return false;
    win32::makeOwnerOnly(ansiToWide(configPath + ".tmp").c_str());
    return true;
}

std::string CLogAssist::banner(const char* title, bool finalNewline) {
    const std::string border(62, '#');
    const std::string blank = "#" + std::string(61, ' ') + "\n";
    return border + "\n" + blank + title + "\n" + "#" + std::string(20, ' ') + getTimeStamp() +
           std::string(18, ' ') + "\n" + "#                    [level: " +
           getLevelName(currentLevel()) + "       ]       \n" + blank + border +
           (finalNewline ? "\n" : "");
}

void CLogAssist::makeLogFilesPrivate(const std::string& configPath,
                                     const std::string& logFilePath) {
    const std::wstring logFile = ansiToWide(logFilePath);
    const size_t cut = logFile.find_last_of(L"\\/");
    if (cut != std::wstring::npos) win32::makeOwnerOnly(logFile.substr(0, cut).c_str());
    win32::makeOwnerOnly(ansiToWide(configPath).c_str());
}

int CLogAssist::InitFileLog(const std::string& configPath, const std::string& logFilePath) {
    LogState& state = logState();
    const std::string tmpPath = configPath + ".tmp";
    try {
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            if (state.started) return 0;
            // The log names the user's files: its folder and files are the user's alone.
            makeLogFilesPrivate(configPath, logFilePath);
            // Without a log file there is no category of our own to log through.
            if (logFilePath.empty() || !rewriteConfig(configPath, logFilePath)) {
                std::printf("can not modify configure file of %s.\n", configPath.c_str());
                return -1;
            }
            std::string hostTmpPath;
            if (win32::toHostPath(ansiToWide(tmpPath), hostTmpPath) != ERROR_SUCCESS)
                throw std::runtime_error("untranslatable configuration path");
            log4cpp::Category& category = log4cpp::Category::getInstance(categoryNameFor(logFilePath));
            try {
                log4cpp::PropertyConfigurator::configure(hostTmpPath);
                LogRollingFileAppender::installInPlaceOf(category, appenderNameFor(logFilePath),
                                                         logFilePath);
            } catch (...) {
                category.removeAllAppenders();  // leave no half-configured file open
                throw;
            }
            win32::makeOwnerOnly(ansiToWide(logFilePath).c_str());
            state.category = &category;
            state.started = true;
            level_.store(category.getChainedPriority());
        }
        WriteLog("CLogAssist::InitFileLog", 355, "LogInfo", LOG_EVENT, 0, "%s",
                 banner("#                    [startup log service]                    ", false)
                     .c_str());
        deleteFile(tmpPath);
        return 0;
    } catch (...) {
        std::printf("unkown error occur on init log file of %s.\n", configPath.c_str());
        std::lock_guard<std::mutex> lock(state.mutex);
        state.started = false;
        state.category = nullptr;
        level_.store(-1);
        deleteFile(tmpPath);
        return -1;
    }
}

void CLogAssist::UnInitFileLog() {
    LogState& state = logState();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (!state.started) return;
    }
    WriteLog("CLogAssist::UnInitFileLog", 408, "LogInfo", LOG_EVENT, 0, "%s",
             banner("#                    [shutdown log service]                   ", true).c_str());
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.started) return;
    level_.store(-1);
    state.started = false;
    // Only this deliverable's appenders: others in the process may still be logging.
    state.category->removeAllAppenders();
    state.category = nullptr;
}

#if defined(__clang__)
int CLogAssist::WriteLog(const char* function, int line, const char* module, int level,
                         int code, const char* format, ...) {
    if (level > level_.load(std::memory_order_relaxed)) return 0;
    va_list args;
    va_start(args, format);
    const std::string message = formatV(format, args);
    va_end(args);
    return writeEnabled(function, line, module, level, code, "%s", message.c_str());
}
#endif

int CLogAssist::writeEnabled(const char* function, int line, const char* module, int level,
                             int code, const char* format, ...) {
    try {
        char prefix[256];
        std::snprintf(prefix, sizeof prefix, "[%12s] [%7s] [%s,%d]: (%5lu) ", orEmpty(module),
                      getLevelName(level), orEmpty(function), line,
                      static_cast<unsigned long>(GetCurrentThreadId()));
        char codeMark[16];
        std::snprintf(codeMark, sizeof codeMark, "[%d]", code);
        va_list args;
        va_start(args, format);
        const std::string message = formatV(format, args);
        va_end(args);

        std::lock_guard<std::mutex> lock(logState().mutex);
        if (!logState().started) return 0;
        bool first = true;
        size_t start = 0;
        while (start < message.size()) {
            size_t end = message.find('\n', start);
            if (end == std::string::npos) end = message.size();
            if (end > start) {
                std::string text = prefix + message.substr(start, end - start);
                if (first) text += codeMark;
                first = false;
                writeLine(level, text);
            }
            start = end + 1;
        }
    } catch (...) {
        // The facade never reports its own failures through the log.
    }
    return 0;
}

void CLogAssist::writeLine(int level, const std::string& line) {
    logState().category->log(level, line);
}
