/*
 * Answers a lent client's requests by passing them to the managers of one user context.
 * Declarations and sync changes are forwarded with the manager's result returned unchanged. For
 * updates it reads the configuration anew on each request and builds a fresh source, either a feed
 * folder or the cloud store.
 */
#include "platform/wirenta/ContextRestService.h"

#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/ShareResMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "platform/tomrel/cloud/CloudStore.h"
#include "platform/win32/Profile.h"
#include "platform/wirenta/CloudUpdate.h"
#include "platform/wirenta/UpdateFeed.h"

namespace {

// Counted in wide characters, including the terminating null that the profile call writes.
constexpr DWORD kPathCapacity = 32768;

}  // namespace

// The context is kept as a plain pointer and not owned, so it must outlive this service.
ContextRestService::ContextRestService(UserContext* ctx) : ctx_(ctx) {}

int ContextRestService::getDeclaration(const std::string&, DeclarationInfo& info) {
    return ctx_->getUserInfoMgr()->getDeclarationInfo(info);
}

int ContextRestService::signDeclaration(const std::string& declarationId) {
    return ctx_->getUserInfoMgr()->signDeclaration(declarationId);
}

int ContextRestService::setSyncStatus(int64_t userId, int64_t nodeId, int32_t fileType, bool sync) {
    PathRecord path = ctx_->getPathMgr()->makePath();
    path.id = nodeId;
    path.type = fileType;
    // A fileType of 0 stands for a folder here: type 0 gives isFile 0, and any other value gives
    // 1.
    path.isFile = fileType != 0 ? 1 : 0;
    path.ownerId = userId;
    return ctx_->getShareResMgr()->setSyncStatus(path, sync);
}

// A configured feed folder wins, and the cloud is then not opened at all. Otherwise an empty cloud
// folder leaves the store null, and the caller still gets a source object, whose calls report
// kRestNoConnection.
std::unique_ptr<UpdateSource> ContextRestService::updateSource() {
    const std::wstring feed = configuredFeedFolder();
    if (!feed.empty()) {
        return std::make_unique<UpdateFeed>(feed);
    }
    const std::string folder = tomrel::cloud::CloudStore::resolveFolder(
        ctx_->getConfigureMgr()->getConfigure().cloudFolder);
    int result = 0;
    std::shared_ptr<tomrel::cloud::CloudStore> store;
    if (!folder.empty()) {
        store = tomrel::cloud::CloudStore::open(folder, result);
    }
    return std::make_unique<CloudUpdate>(std::move(store));
}

std::wstring ContextRestService::configuredFeedFolder() const {
    const std::wstring file = ConfigureMgr::configFilePath();
    if (file.empty()) {
        return std::wstring();
    }
    std::wstring buffer(kPathCapacity, L'\0');
    // A missing key yields the empty default, so the length is 0 and updateSource turns to the
    // cloud.
    const DWORD length = GetPrivateProfileStringW(L"CONFIGURE", L"UpdateFeedFolder", L"",
                                                  buffer.data(), kPathCapacity, file.c_str());
    // The returned length excludes the terminator; without this cut the string would keep its null
    // padding and never be empty.
    buffer.resize(length);
    return buffer;
}
