#pragma once
// What the my-shares page reaches outside its controls: the listing cache, the share
// manager, thumbnails, the main window's commands and the windows it opens. The page calls
// only this, so tests answer with a script. Interface thread only, except list, which the
// loader thread calls.
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "foundation/FileRecords.h"
#include "foundation/PageRecords.h"
#include "platform/win32/Types.h"

namespace boost {
class thread;
}
namespace DuiLib {
class CPaintManagerUI;
}
class UserContext;

namespace Orvane {

enum class MyShareKind { Shares, Links };

class MySharePageServices {
public:
    virtual ~MySharePageServices() = default;

    virtual bool isCached(MyShareKind kind) = 0;
    virtual int list(MyShareKind kind, const std::string& keyword, std::list<MyShareNode>& nodes, PageParam& page,
                     int64_t& total, bool fresh) = 0;
    virtual int forget(MyShareKind kind, const std::list<int64_t>& ids) = 0;
    // Cancels the share (shares) or deletes every link (links) of the item; 0 when done.
    virtual int cancel(MyShareKind kind, int64_t id) = 0;

    virtual bool isSignedIn() = 0;
    virtual int64_t userId() = 0;
    virtual std::wstring thumbPath(int64_t nodeId, bool large) = 0;
    virtual std::string requestThumb(const std::string& key) = 0;
    virtual std::wstring fileIcon(int type, const std::wstring& name, const std::wstring& kind, bool large) = 0;

    // Command 223: open the folder in my files with the item selected.
    virtual void openInMyFiles(int64_t folderId, int64_t itemId) = 0;
    // A modal box of the page; true when the user confirmed.
    virtual bool ask(int buttons, int iconKind, const std::wstring& titleKey, const std::wstring& textKey) = 0;
    virtual void showShareFrame(const UIFileNode& node) = 0;
    virtual void showLinks(const UIFileNode& node, bool withShareButton) = 0;
    // Shows the modal loading frame over rect until the loader has ended.
    virtual void waitBehindFrame(boost::thread* loader, const RECT& rect) = 0;
    virtual void pause(int milliseconds) = 0;

    static std::unique_ptr<MySharePageServices> create(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager);
};

}  // namespace Orvane
