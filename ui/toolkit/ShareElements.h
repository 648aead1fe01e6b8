#pragma once
// Rows and tiles of the my-shares and shared-with-me pages and of the share window, as the
// control factory makes them, each with its record at its defaults; the pages fill them.
#include <string>

#include "foundation/FileRecords.h"
#include "foundation/ShareRecords.h"
#include "foundation/UserRecords.h"
#include "ui/toolkit/ShadeListContainerElement.h"

namespace Orvane {

// "MyShareListContainerElement" and "MyShareElement".
class CMyShareElementUI : public CShadeListContainerElement {
public:
    MyShareItemData& item() { return m_item; }
    FILE_DIR_INFO& secondNode() { return m_secondNode; }
    void* pointer() const { return m_pointer; }
    // The item as the share dialogs take it, and whether its thumbnail is still awaited.
    UIFileNode& fileNode() { return m_fileNode; }
    bool& thumbnailPending() { return m_thumbnailPending; }

private:
    MyShareItemData m_item;
    FILE_DIR_INFO m_secondNode;
    void* m_pointer = nullptr;
    UIFileNode m_fileNode;
    bool m_thumbnailPending = false;
};

class MyShareTileLayoutListContainerElement : public CMyShareElementUI {};

// Shared-with-me rows and tiles: a shaded row with two texts, and the share it shows (the
// node and its context are the base's).
class CShare2MeElementUI : public CShadeListContainerElement {
public:
    std::wstring& text1() { return m_text1; }
    std::wstring& text2() { return m_text2; }
    int64_t ownerId = -1;
    std::wstring ownerName;
    int64_t shareTime = 0;  // FILETIME units
    std::wstring iconPath;
    bool waitingThumbnail = false;

private:
    std::wstring m_text1;
    std::wstring m_text2;
};

class Share2MeListContainerElement : public CShare2MeElementUI {};
class Share2MeTileLayoutListContainerElement : public CShare2MeElementUI {};

// The share window's member rows and tiles.
class ShareFrameElement : public BaseContainerElement {
public:
    ShareUserInfo& user() { return m_user; }
    ShareNode& share() { return m_share; }
    UIShareUserInfo& shownUser() { return m_shownUser; }

private:
    ShareUserInfo m_user;
    ShareNode m_share;
    UIShareUserInfo m_shownUser;
};

class ShareFrameListContainerElement : public ShareFrameElement {};
class ShareFrameTileLayoutListContainerElement : public ShareFrameElement {};

}  // namespace Orvane
