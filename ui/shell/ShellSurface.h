#pragma once
// What the command table needs of the main window besides its pages: message boxes, the
// notice strip, balloons, the unread badge, the online state and team-space contexts.
// The main window implements it; tests record the calls. Interface thread only.
#include <cstdint>
#include <string>

class UserContext;

namespace Orvane {

class ShellSurface {
public:
    virtual ~ShellSurface() = default;

    virtual void bringToFront() = 0;
    // A message box of the icon kind (0 success, 4 failure) with title and text keys.
    virtual void showNotice(int iconKind, bool modal, const std::wstring& titleKey, const std::wstring& textKey) = 0;
    // The notice strip with a text already formatted.
    virtual void showNoticeText(int kind, const std::wstring& text) = 0;
    // A tray balloon: kind 0 obeys "SystemBubbleRemind", kind 1 "ResourceBubbleRemind".
    virtual void showBalloon(int kind, const std::wstring& title, const std::wstring& text) = 0;
    virtual void refreshUnreadBadge() = 0;
    // Code 213: 0 online, 1 offline.
    virtual void setOnlineState(int state) = 0;
    // The context of a team space below the session's context; null when none can be made.
    virtual UserContext* teamSpaceContext(int64_t teamSpaceId) = 0;
};

}  // namespace Orvane
