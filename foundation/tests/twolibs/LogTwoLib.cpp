// A tiny shared library with its own copy of the foundation, as each deliverable has.
// It exports one start, log and stop function for the test that loads two of them.
#include "foundation/LogAssist.h"

#define TWOLIB_EXPORT extern "C" __attribute__((visibility("default")))

TWOLIB_EXPORT int twoLibStart(const char* configPath, const char* logFilePath) {
    return CLogAssist::InitFileLog(configPath, logFilePath);
}

TWOLIB_EXPORT void twoLibLog(const char* text) {
    CLogAssist::WriteLog("twoLibLog", 1, "TwoLib", LOG_EVENT, 0, "%s", text);
}

TWOLIB_EXPORT void twoLibStop() { CLogAssist::UnInitFileLog(); }
