#include "foundation/TimeText.h"

#include "foundation/LangText.h"
#include "foundation/StrUtil.h"
#include "platform/win32/Time.h"

namespace {

using win32::kFileTimeOfUnixEpoch;
using win32::kFileTimeUnitsPerMillisecond;
using win32::kFileTimeUnitsPerSecond;

// (value + offset) * scale without overflow.
bool scaled(int64_t value, int64_t offset, int64_t scale, int64_t* out) {
    int64_t sum;
    return !__builtin_add_overflow(value, offset, &sum) && !__builtin_mul_overflow(sum, scale, out);
}

// (fileTime - epoch) / divisor, truncating toward zero; wide enough for any file time.
int64_t sinceUnixEpoch(int64_t fileTime, int64_t divisor) {
    return static_cast<int64_t>((static_cast<__int128>(fileTime) - kFileTimeOfUnixEpoch) / divisor);
}

}  // namespace

TimeText::TimeText(uint64_t value, int kind, int language) : language_(language) {
    if (!convert(static_cast<int64_t>(value), kind)) {
        fileTime_ = unixMilliseconds_ = unixSeconds_ = 0;
        inRange_ = false;
    }
}

bool TimeText::convert(int64_t value, int kind) {
    switch (kind) {
        case kUnixSeconds:
            unixSeconds_ = value;
            if (!scaled(value, win32::kUnixEpochSecondsSince1601, kFileTimeUnitsPerSecond,
                        &fileTime_)) {
                return false;
            }
            unixMilliseconds_ = sinceUnixEpoch(fileTime_, kFileTimeUnitsPerMillisecond);
            return true;
        case kFileTime:
            fileTime_ = value;
            unixSeconds_ = sinceUnixEpoch(value, kFileTimeUnitsPerSecond);
            unixMilliseconds_ = sinceUnixEpoch(value, kFileTimeUnitsPerMillisecond);
            return true;
        case kUnixMilliseconds:
            unixMilliseconds_ = value;
            if (!scaled(value, win32::kUnixEpochMillisecondsSince1601, kFileTimeUnitsPerMillisecond,
                        &fileTime_)) {
                return false;
            }
            unixSeconds_ = sinceUnixEpoch(fileTime_, kFileTimeUnitsPerSecond);
            return true;
        default:
            return true;  // all units stay 0
    }
}

std::wstring TimeText::toLocalText() const {
    if (!inRange_) return std::wstring();
    const FILETIME utc =
        win32::valueToFileTime(static_cast<uint64_t>(fileTime_ < 0 ? 0 : fileTime_));
    FILETIME local;
    SYSTEMTIME st;
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &st)) {
        return std::wstring();
    }
    if (language_ == LangText::Chinese) {
        return formatWString(L"%d-%02d-%02d %02d:%02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour,
                             st.wMinute, st.wSecond);
    }
    return formatWString(L"%02d/%02d/%d %02d:%02d:%02d", st.wMonth, st.wDay, st.wYear, st.wHour,
                         st.wMinute, st.wSecond);
}

std::wstring formatTimeText(int kind, uint64_t value, int language) {
    return TimeText(value, kind, language).toLocalText();
}
