#pragma once
// MsgFrameListContainerElement: one row of the message centre. It keeps a copy of the
// message and fills its item XML: the icon (notice or new-message picture, the upper image
// row while unread), the sentence as markup with the names of users, files, team spaces
// and groups escaped so that a name from the cloud shows as typed, its plain tooltip, the
// time, and the view, more and delete buttons the message kind allows.
#include <cstdint>
#include <string>

#include "ui/toolkit/ShadeListContainerElement.h"

class LangText;

namespace Orvane {

// What a message adds for the kinds that name a team space, a role or an announcement.
struct MsgItemDetail {
    int64_t teamSpaceId = -1;
    std::string roleName;  // the new role (kinds 10 and 11)
    int32_t nodeType = 1;  // 0 folder, 1 file
    int64_t announcementId = -1;
    std::string title;  // the announcement's title (kind 12)
};

// A message as the message centre lists it; narrow texts are UTF-8.
struct MsgItemData {
    enum : int32_t { kUnread = 1, kRead = 2 };
    enum : int32_t { kSystemAnnouncement = 12 };

    int64_t id = -1;
    int64_t senderId = -1;
    std::string senderName;
    std::string nodeName;
    int64_t nodeId = -1;
    std::string teamSpaceName;  // or the group's name (kinds 7 to 9 and 11)
    int32_t kind = 0;           // 1-12
    int32_t state = kUnread;
    int64_t time = 0;  // Unix seconds
    MsgItemDetail detail;
};

// The row's text as markup and as its plain tooltip.
struct MsgItemText {
    std::wstring markup;
    std::wstring tooltip;
};

class MsgFrameListContainerElement : public CShadeListContainerElement {
public:
    MsgFrameListContainerElement() = default;
    LPVOID GetInterface(LPCTSTR name) override;

    const MsgItemData& message() const { return m_message; }
    void setMessage(const MsgItemData& message) { m_message = message; }
    void fill(LangText& texts);

    static MsgItemText compose(const MsgItemData& message, LangText& texts);
    static bool hasView(int32_t kind) { return kind == 1 || kind == 3 || kind == 4 || kind == 12; }
    static bool hasMore(int32_t kind) { return kind == 1 || kind == 3; }
    static bool hasDelete(int32_t kind) { return kind != MsgItemData::kSystemAnnouncement; }
    static std::wstring iconImage(const MsgItemData& message);

private:
    DuiLib::CControlUI* control(LPCTSTR name) { return FindSubControl(name); }

    MsgItemData m_message;
};

}  // namespace Orvane
