/*
 * Joins the server's web address and a page, checks the result and hands it to the launcher,
 * logging a warning on either failure.
 */
#include "ui/toolkit/WebPortal.h"

#include "foundation/LogAssist.h"
#include "foundation/ServerAddress.h"
#include "platform/win32/Launcher.h"

namespace Orvane {

std::wstring webPortalAddress(const std::wstring& serverAddress) {
    std::wstring address;
    webAddressOf(serverAddress, address);
    return address;
}

DWORD openWebPortal(const std::wstring& serverAddress, const std::wstring& page) {
    std::wstring address = webPortalAddress(serverAddress) + page;
    // The check covers the joined text, page included, and comes before the launcher is called, so
    // a refused address never reaches it.
    if (!win32::isWebUrl(address)) {
        CLogAssist::WriteLog(__FUNCTION__, __LINE__, "UI", LOG_WARNING, -1000,
                             "the configured server address is no web address; nothing opened");
        return ERROR_INVALID_PARAMETER;
    }
    const DWORD result = win32::openUrl(address);
    if (result != 0) {
        CLogAssist::WriteLog(__FUNCTION__, __LINE__, "UI", LOG_WARNING, static_cast<int>(result),
                             "the web page could not be opened (no program opens addresses here)");
    }
    return result;
}

}  // namespace Orvane
