#pragma once
// Starting uploads and downloads from the file pages. Both return at once: the queueing
// runs behind a loading frame off the interface thread, and its rows and badge reach the
// transfer page on the interface thread afterwards (dropped when the page is gone first).
// Call them on the interface thread.
#include <list>
#include <set>
#include <string>

#include "foundation/FileRecords.h"

namespace Orvane {

class TransTaskMgr;

// Uploads local files and folders into the cloud folder target. Always 0.
int startUpload(std::list<std::wstring> localPaths, const UIFileNode& target);
// Downloads cloud nodes into localDir; openAfter opens each downloaded file when done.
// -1000 while the transfer page does not exist; else 0, whether or not anything started
// (the user may cancel the clash question; names that would leave the folder are refused).
int startDownload(std::list<UIFileNode> nodes, const std::wstring& localDir, bool openAfter);

// The bodies of the two starts (the page as handed over; -1 without one, or for an upload
// without a target space).
int runUploadTask(TransTaskMgr* page, std::list<std::wstring> localPaths, UIFileNode target);
int runDownloadTask(TransTaskMgr* page, std::list<UIFileNode> nodes, std::wstring localDir, bool openAfter);

// A name a download may write inside its folder: not empty, not "." or "..", without a
// path separator or a drive colon.
bool isSafeDownloadName(const std::wstring& name);
// The first of "stem (2).ext", "stem (3).ext", ... that neither exists in localDir nor is
// taken (lower-cased names of the same batch).
std::wstring clashFreeName(const std::wstring& localDir, const std::wstring& name, const std::set<std::wstring>& taken);

}  // namespace Orvane
