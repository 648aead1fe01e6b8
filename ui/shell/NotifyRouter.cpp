#include "ui/shell/NotifyRouter.h"

#include "ui/shell/LeftRegionMgr.h"
#include "ui/shell/MsgFrame.h"
#include "ui/spaces/MyFileMgr.h"
#include "ui/sharing/MyShareMgr.h"
#include "ui/spaces/Share2MeMgr.h"
#include "ui/spaces/TeamSpaceMgr.h"
#include "ui/transfers/FullBackUpMgr.h"
#include "ui/transfers/TransTaskMgr.h"

namespace Orvane {
namespace {

struct PagePrefix {
    const wchar_t* prefix;
    RoutedPage page;
};

const PagePrefix kPrefixes[] = {
    {L"leftRegion_", RoutedPage::LeftRegion}, {L"myFile_", RoutedPage::MyFile},
    {L"share2Me_", RoutedPage::Share2Me},     {L"transTask_", RoutedPage::TransTask},
    {L"myShare_", RoutedPage::MyShare},       {L"teamSpace_", RoutedPage::TeamSpace},
    {L"msgFrame_", RoutedPage::MsgFrame},     {L"fullBackup_", RoutedPage::FullBackup},
};

template <class Page>
bool execute(Page* page, const std::wstring& key, DuiLib::TNotifyUI& msg) {
    if (page == nullptr) return false;
    page->executeFunc(key, msg);
    return true;
}

}  // namespace

Route routeOf(const std::wstring& controlName, const std::wstring& type) {
    for (const PagePrefix& entry : kPrefixes) {
        std::wstring prefix = entry.prefix;
        if (controlName.compare(0, prefix.size(), prefix) == 0) {
            return Route{entry.page, controlName.substr(prefix.size()) + L"_" + type};
        }
    }
    return Route{};
}

bool deliverRoute(const ShellPages& pages, const Route& route, DuiLib::TNotifyUI& msg) {
    switch (route.page) {
        case RoutedPage::LeftRegion: return execute(pages.leftRegion, route.key, msg);
        case RoutedPage::MyFile: return execute(pages.myFile, route.key, msg);
        case RoutedPage::Share2Me: return execute(pages.share2Me, route.key, msg);
        case RoutedPage::TransTask: return execute(pages.transTask, route.key, msg);
        case RoutedPage::MyShare: return execute(pages.myShare, route.key, msg);
        case RoutedPage::TeamSpace: return execute(pages.teamSpace, route.key, msg);
        case RoutedPage::MsgFrame: return execute(pages.msgFrame, route.key, msg);
        case RoutedPage::FullBackup: return execute(pages.fullBackup, route.key, msg);
        case RoutedPage::None: break;
    }
    return false;
}

}  // namespace Orvane
