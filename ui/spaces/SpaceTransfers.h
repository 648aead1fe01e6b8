#pragma once
// How the file-space pages and their dialogs start uploads and downloads: through the
// transfer page's starters, which the program hands over once that page exists. Until
// then (and after clearSpaceTransfers) every start answers -1000, as a start without the
// transfer page does. Interface thread only.
#include <functional>
#include <list>
#include <string>

#include "foundation/FileRecords.h"

namespace Orvane {

struct SpaceTransferStarters {
    // Uploads the local files and folders into the cloud folder target; 0 when started.
    std::function<int(const std::list<std::wstring>& localPaths, const UIFileNode& target)> upload;
    // Downloads the nodes into the local folder; openAfter: each file is opened when done
    // (a download into the open-file cache folder). 0 when started.
    std::function<int(const std::list<UIFileNode>& nodes, const std::wstring& folder, bool openAfter)> download;
};

constexpr int kNoTransferPage = -1000;

void setSpaceTransfers(const SpaceTransferStarters& starters);
void clearSpaceTransfers();

int startSpaceUpload(const std::list<std::wstring>& localPaths, const UIFileNode& target);
int startSpaceDownload(const std::list<UIFileNode>& nodes, const std::wstring& folder, bool openAfter);

}  // namespace Orvane
