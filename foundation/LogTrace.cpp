#include "foundation/LogTrace.h"

#include "foundation/LogAssist.h"
#include "platform/win32/Time.h"

namespace {
const char* orEmpty(const char* text) { return text ? text : ""; }
}  // namespace

TraceObject::TraceObject(const char* module, const char* function)
    : module_(orEmpty(module)), function_(orEmpty(function)), startTick_(GetTickCount()) {
    CLogAssist::WriteLog("TraceObject::TraceObject", 159, module_.c_str(), LOG_EVENT, 0,
                         "%s Entered", function_.c_str());
}

TraceObject::~TraceObject() {
    try {
        const uint32_t elapsed = GetTickCount() - startTick_;
        CLogAssist::WriteLog("TraceObject::~TraceObject", 166, module_.c_str(), LOG_EVENT, 0,
                             "%s Exited | %d ms", function_.c_str(), static_cast<int>(elapsed));
    } catch (...) {
    }
}
