#include "foundation/LogRollingFileAppender.h"

#include <memory>

#include <log4cpp/BasicLayout.hh>
#include <log4cpp/PatternLayout.hh>
#include <log4cpp/SimpleLayout.hh>

namespace {

// The log names the user's files; the files rolled over are made with this mode.
constexpr mode_t kPrivateLogMode = 0600;

// Reaches the configured appender's file name and layout, which log4cpp keeps protected.
struct ConfiguredAppender : log4cpp::RollingFileAppender {
    static const std::string& fileName(log4cpp::RollingFileAppender& appender) {
        return appender.*(&ConfiguredAppender::_fileName);
    }
    static log4cpp::Layout& layout(log4cpp::RollingFileAppender& appender) {
        return (appender.*(&ConfiguredAppender::_getLayout))();
    }
};

// A new layout like the configured one (the appender owns and deletes its layout).
std::unique_ptr<log4cpp::Layout> copyLayout(log4cpp::Layout& layout) {
    if (auto* pattern = dynamic_cast<log4cpp::PatternLayout*>(&layout)) {
        auto copy = std::make_unique<log4cpp::PatternLayout>();
        copy->setConversionPattern(pattern->getConversionPattern());
        return copy;
    }
    if (dynamic_cast<log4cpp::SimpleLayout*>(&layout))
        return std::make_unique<log4cpp::SimpleLayout>();
    return std::make_unique<log4cpp::BasicLayout>();
}

}  // namespace

LogRollingFileAppender::LogRollingFileAppender(const std::string& name,
                                               const std::string& fileName,
                                               size_t maxFileSize, unsigned int maxBackupIndex,
                                               bool append, mode_t mode,
                                               const std::string& windowsLogPath)
    : log4cpp::RollingFileAppender(name, fileName, maxFileSize, maxBackupIndex, append, mode),
      archiver_(windowsLogPath, maxBackupIndex, _maxBackupIndexWidth) {}

LogRollingFileAppender::~LogRollingFileAppender() = default;

void LogRollingFileAppender::rollOver() {
    std::unique_lock<std::mutex> backups = archiver_.tryHoldBackups();
    if (!backups.owns_lock()) return;
    log4cpp::RollingFileAppender::rollOver();
    backups.unlock();
    archiver_.requestPass();
}

bool LogRollingFileAppender::installInPlaceOf(log4cpp::Category& category,
                                              const std::string& appenderName,
                                              const std::string& windowsLogPath) {
    auto* configured =
        dynamic_cast<log4cpp::RollingFileAppender*>(category.getAppender(appenderName));
    if (!configured) return false;
    if (dynamic_cast<LogRollingFileAppender*>(configured)) return true;

    std::unique_ptr<log4cpp::Layout> layout = copyLayout(ConfiguredAppender::layout(*configured));
    auto replacement = std::make_unique<LogRollingFileAppender>(
        appenderName, ConfiguredAppender::fileName(*configured), configured->getMaxFileSize(),
        configured->getMaxBackupIndex(), configured->getAppend(), kPrivateLogMode, windowsLogPath);
    replacement->setLayout(layout.release());
    replacement->setThreshold(configured->getThreshold());
    // The configurator attaches its appenders by reference: then the category does not
    // delete them, and neither does anyone else short of log4cpp's global shutdown.
    const bool owned = category.ownsAppender(configured);
    category.removeAppender(configured);
    if (!owned) delete configured;
    category.addAppender(replacement.release());
    return true;
}
