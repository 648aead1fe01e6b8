#pragma once
// log4cpp's rolling file appender with archiving: after each roll-over a pass of its
// LogArchiver packs the backups into numbered zip files (foundation/LogArchiver.h).
//
// log4cpp's property configurator cannot name an appender type of ours, so the configured
// rolling file appender is replaced by this one after configuration (installInPlaceOf),
// keeping its file, layout, size limit, backup count, append flag, mode and threshold.
// Like every log4cpp appender it is not thread-safe by itself: the log facade serialises
// the writes. Destroying it waits for the passes already asked for.
#include <string>

#include <log4cpp/Category.hh>
#include <log4cpp/RollingFileAppender.hh>

#include "foundation/LogArchiver.h"

class LogRollingFileAppender : public log4cpp::RollingFileAppender {
public:
    // fileName is the host path log4cpp writes; windowsLogPath the same file as the rest of
    // the program names it (ANSI code page), from which the archive names are built.
    LogRollingFileAppender(const std::string& name, const std::string& fileName,
                           size_t maxFileSize, unsigned int maxBackupIndex, bool append,
                           mode_t mode, const std::string& windowsLogPath);
    ~LogRollingFileAppender() override;

    // Rolls the file over as log4cpp does and queues an archive pass. While a pass is
    // queued or packing, the roll-over waits for a later write (the file grows past its
    // limit meanwhile), so that no pass deletes a backup renamed under it and no backup is
    // dropped before it was packed.
    void rollOver() override;

    // Replaces the rolling file appender appenderName of category by one of these. False
    // when the category has no rolling file appender of that name.
    static bool installInPlaceOf(log4cpp::Category& category, const std::string& appenderName,
                                 const std::string& windowsLogPath);

    LogArchiver& archiver() { return archiver_; }

private:
    LogArchiver archiver_;
};
