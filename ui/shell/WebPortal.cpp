#include "ui/shell/WebPortal.h"

#include "foundation/LogAssist.h"
#include "foundation/ServerAddress.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/win32/Launcher.h"
#include "platform/win32/Window.h"

namespace Orvane {

bool portalAddressOf(const std::wstring& serverAddress, std::wstring& address) {
    if (webAddressOf(serverAddress, address)) return true;
    CLogAssist::WriteLog(__FUNCTION__, __LINE__, "WebPortal", LOG_ERROR, -1000,
                         "server address too short for the web address");
    return false;
}

void openWithExplorer(const std::wstring& target) {
    ShellExecuteW(nullptr, L"open", L"explorer.exe", target.c_str(), nullptr, SW_SHOWNORMAL);
}

bool openPortalPage(const std::wstring& page) {
    ConfigureMgr* configure = ConfigureMgr::create(nullptr, L"");
    const std::wstring server =
        configure != nullptr ? configure->getConfigure().serverAddress : std::wstring();
    delete configure;
    std::wstring address;
    const bool known = portalAddressOf(server, address);
    if (known) openWithExplorer(address + page);
    return known;
}

}  // namespace Orvane
