#include "ui/spaces/SpaceTransfers.h"

namespace Orvane {
namespace {

SpaceTransferStarters& starters() {
    static SpaceTransferStarters current;
    return current;
}

}  // namespace

void setSpaceTransfers(const SpaceTransferStarters& given) { starters() = given; }

void clearSpaceTransfers() { starters() = SpaceTransferStarters(); }

int startSpaceUpload(const std::list<std::wstring>& localPaths, const UIFileNode& target) {
    if (!starters().upload) return kNoTransferPage;
    return starters().upload(localPaths, target);
}

int startSpaceDownload(const std::list<UIFileNode>& nodes, const std::wstring& folder, bool openAfter) {
    if (!starters().download) return kNoTransferPage;
    return starters().download(nodes, folder, openAfter);
}

}  // namespace Orvane
