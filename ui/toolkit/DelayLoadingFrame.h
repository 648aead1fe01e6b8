#pragma once
// DelayLoadingFrame waits for a loader thread that the caller already started, showing a
// modal loading window over a rectangle (the list being loaded) meanwhile; the window
// cannot be closed before the loader has ended. create is called on the interface thread.
#include <boost/thread/thread.hpp>
#include <string>

#include "platform/win32/Window.h"

namespace Orvane {

class DelayLoadingFrame {
public:
    virtual ~DelayLoadingFrame() = default;

    // Returns once loader has ended (loader null counts as ended), with a new frame in
    // frame (also the answer) that the caller deletes. A rectangle with left edge 0 waits
    // without a window, and so does a window that cannot be created. rect is in the
    // parent's client coordinates.
    static DelayLoadingFrame* create(DelayLoadingFrame*& frame, const std::wstring& skinFolder, HWND parent,
                                     boost::thread* loader, const RECT& rect);
};

}  // namespace Orvane
