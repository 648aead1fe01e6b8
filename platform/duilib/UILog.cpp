/*
 * Writes each distinct log line once, checking and recording it under one mutex; the sink runs
 * under that same lock, so it must not call LogOnce or SetLogSink itself.
 */
#include "platform/duilib/UILog.h"

#include <cstdio>
#include <mutex>
#include <set>

#include "platform/win32/Unicode.h"

namespace DuiLib {

namespace {

std::mutex g_logMutex;
LogSinkUI g_sink;
std::set<std::wstring> g_written;

}  // namespace

void LogOnce(const std::wstring& line) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (!g_written.insert(line).second) return;
    if (g_sink) {
        g_sink(line);
    } else {
        std::fprintf(stderr, "duilib: %s\n", win32::toUtf8(line).c_str());
    }
}

void SetLogSink(LogSinkUI sink) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_sink = std::move(sink);
    g_written.clear();
}

}  // namespace DuiLib
