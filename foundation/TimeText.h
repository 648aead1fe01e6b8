#pragma once
// Time values as the service records give them (Unix seconds, Unix milliseconds or
// Windows file times) and their local date-and-time text in the interface language.
// Values are immutable after construction; safe to use from any thread.
#include <cstdint>
#include <string>

class TimeText {
public:
    // Kinds of input value.
    enum Kind { kUnixSeconds = 0, kFileTime = 1, kUnixMilliseconds = 2 };

    // The value is read as a signed 64-bit number of the kind's unit. An unknown kind sets
    // all three units to 0; a value whose file time does not fit in 64 bits sets them to 0
    // and gives an empty text.
    TimeText(uint64_t value, int kind, int language);

    // "yyyy-mm-dd hh:mm:ss" for language 2052, else "mm/dd/yyyy hh:mm:ss", in the local
    // time of the process zone with its summer-time rules. A negative file time counts
    // as 0. Empty when the zone cannot be read or the local time falls outside the
    // FILETIME range (before 1601).
    std::wstring toLocalText() const;

    int64_t fileTime() const { return fileTime_; }
    int64_t unixMilliseconds() const { return unixMilliseconds_; }
    int64_t unixSeconds() const { return unixSeconds_; }
    int language() const { return language_; }

private:
    bool convert(int64_t value, int kind);

    int64_t fileTime_ = 0;
    int64_t unixMilliseconds_ = 0;
    int64_t unixSeconds_ = 0;
    int language_ = 0;
    bool inRange_ = true;
};

// TimeText(value, kind, language).toLocalText().
std::wstring formatTimeText(int kind, uint64_t value, int language);
