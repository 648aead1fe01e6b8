#pragma once
// A scope object that logs the entry into and the exit from a function through CLogAssist,
// with the milliseconds spent (tick count, 32-bit wrap-around). Declare it as a local at
// the top of a function body. Never throws from its destructor.
#include <cstdint>
#include <string>

class TraceObject {
public:
    // Logs "<function> Entered" at level 500.
    TraceObject(const char* module, const char* function);
    // Logs "<function> Exited | <ms> ms" at level 500.
    ~TraceObject();
    TraceObject(const TraceObject&) = delete;
    TraceObject& operator=(const TraceObject&) = delete;

private:
    std::string module_;
    std::string function_;
    uint32_t startTick_;
};
