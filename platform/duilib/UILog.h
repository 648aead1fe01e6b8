#pragma once
// The kit's own notes about a skin (a missing image or font): each note is written once
// per process, to standard error unless a sink is set (tests set one). Thread-safe.
#include <functional>
#include <string>

namespace DuiLib {

using LogSinkUI = std::function<void(const std::wstring& line)>;

// Writes line unless the same line was written before.
void LogOnce(const std::wstring& line);
// Replaces the sink (null restores standard error) and forgets which lines were written.
void SetLogSink(LogSinkUI sink);

}  // namespace DuiLib
