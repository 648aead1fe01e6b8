/*
 * Writes one trace line per noted call as page::operation and detail, for example
 * "MyFileMgr::refreshDir 5/9", with the detail converted to UTF-8.
 */
#include "ui/shell/standins/PageStandIn.h"

#include "foundation/LogAssist.h"
#include "platform/win32/Unicode.h"

namespace Orvane {

void PageStandIn::noteCall(const char* operation, const std::wstring& detail) const {
    CLogAssist::WriteLog(__FUNCTION__, __LINE__, "PageStandIn", LOG_TRACE, 0, "%s::%s %s", page_, operation,
                         win32::toUtf8(detail).c_str());
}

}  // namespace Orvane
