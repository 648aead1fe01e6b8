#pragma once
// CMyFileElementUI: the row, search row and tile of a file page. It keeps the file and the
// context of the space it was listed in, fills its item XML's controls once (icon or
// thumbnail, name, version, size, time, share / link / sync marks) and swaps the marks for
// operation buttons while the mouse is over it. A missing control is skipped; the marks
// are left alone unless the operation container and all six marks and buttons exist.
// The team-space elements reuse it with their own control names. Interface thread only.
#include <string>

#include "platform/stashwell/ThumbMgr.h"
#include "ui/toolkit/ShadeListContainerElement.h"

namespace DuiLib {
class CButtonUI;
class CLabelUI;
}  // namespace DuiLib

namespace Orvane {

// The names of the item XML's controls; an empty name is a control the element lacks.
struct FileElementControls {
    LPCTSTR listIcon, tileIcon, listName, tileName, version, size, time, path;
    LPCTSTR operations, shareMark, linkMark, syncMark, shareButton, linkButton, syncButton;
};

class CMyFileElementUI : public CShadeListContainerElement {
public:
    // Widths of the operation container: 41 plus 1 (rows) or 22 (root items).
    static constexpr int kOperationsWidth = 42;
    static constexpr int kRootOperationsWidth = 63;

    CMyFileElementUI();
    LPVOID GetInterface(LPCTSTR name) override;
    void DoEvent(DuiLib::TEventUI& event) override;

    // Where thumbnails come from (the program sets its manager once; null: none).
    static void useThumbnails(ThumbMgr* thumbnails);

    using BaseContainerElement::setNode;
    void setNode(const FILE_DIR_INFO& node, UserContext* userContext);
    const std::wstring& iconKey() const { return m_iconKey; }
    bool isWaitingThumbnail() const { return m_waitingThumbnail; }

    void fillListItem();
    // folderPath: the text of the folder the found item lies in.
    void fillSearchItem(const std::wstring& folderPath);
    void fillTileItem();
    void showOperations();
    void hideOperations();
    // key: "<user id>_<node id>_<size>" of a finished thumbnail; true when it was this
    // element's and is now shown.
    bool setListThumbnail(const std::string& key);
    bool setTileThumbnail(const std::string& key);

    // "V2".."V9", then the bare number; empty for versions up to 1.
    static std::wstring versionText(int32_t version);

protected:
    explicit CMyFileElementUI(const FileElementControls& controls);
    virtual std::wstring fallbackIcon(bool tile) const;
    virtual void fillMarks();
    DuiLib::CControlUI* control(LPCTSTR name);
    DuiLib::CLabelUI* label(LPCTSTR name);
    DuiLib::CButtonUI* button(LPCTSTR name);
    bool isRootItem() const { return m_node.parentId == 0; }
    bool hasFlag(int32_t flag) const { return (m_node.flags & flag) != 0; }

    const FileElementControls& m_controls;

private:
    void fillRowName();
    void fillVersion();
    void fillSize();
    void fillTime();
    void fillPath(const std::wstring& folderPath);
    void setIcon(bool tile);
    void applyIcon(bool tile, const std::wstring& image);
    // The thumbnail's local path when the file has one ready; sets waitingThumbnail when
    // one was asked for and is not there yet.
    std::wstring thumbnailPath(bool tile);
    bool takeThumbnail(const std::string& key, bool tile);
    bool hasAllMarks();
    void styleVersionButton();
    void setSyncImages(bool cancelSync, bool withHotAndPushed);
    void setMark(LPCTSTR mark, LPCTSTR button, bool marked);

    std::wstring m_iconKey;
    bool m_waitingThumbnail = false;
};

class MyFilesListContainerElement : public CMyFileElementUI {};
class MyFilesTileLayoutListContainerElement : public CMyFileElementUI {};

}  // namespace Orvane
