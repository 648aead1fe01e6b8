/*
 * Fills a file or folder item, as a list row, a search result or a tile, and switches its
 * operation controls when the mouse enters or leaves. setNode comes first, since the fill methods
 * read the node and user context it stores. Controls are looked up by the names in m_controls; a
 * missing one is skipped, but the share, link and sync controls are handled only if the whole set
 * is present. A thumbnail that is not there yet is replaced by a skin icon and noted in
 * m_waitingThumbnail, and setListThumbnail or setTileThumbnail puts it in later.
 */
#include "ui/toolkit/MyFileElement.h"

#include "foundation/ExtensionLists.h"
#include "foundation/LangText.h"
#include "foundation/SkinConfMgr.h"
#include "foundation/StrUtil.h"
#include "foundation/TimeText.h"
#include "platform/duilib/UIButton.h"
#include "platform/duilib/UILabel.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserInfoMgr.h"

namespace Orvane {

namespace {

// The names are assigned by position, so their order must follow the fields of
// FileElementControls. The second constructor takes another set for items with a different layout.
const FileElementControls kMyFileControls = {
    L"myFile_icon",        L"myFile_nameIcon",       L"myFile_listName",
    L"myFile_name",        L"myFile_version",        L"myFile_size",
    L"myFile_ctime",       L"myFile_path",           L"myFile_listOperation",
    L"myFile_isShare",     L"myFile_isShareLink",    L"myFile_isSync",
    L"myFile_isShare_control", L"myFile_isShareLink_control", L"myFile_isSync_control",
};

constexpr int kSmallFont = 12;
// Shown time: the rows' time is a file time.
constexpr int kRowTimeStyle = TimeText::kFileTime;

// Shared by all items and not owned here. While it is null, items show skin icons only.
ThumbMgr* g_thumbnails = nullptr;

bool isWholeMachineKind(const std::wstring& kind) { return kind == L"computer" || kind == L"disk"; }

// "Photo.JPG" gives "jpg". A name without a dot, or with the dot at its end, gives an empty text,
// which setNode turns into the unknown icon key.
std::wstring extensionOf(const std::wstring& name) {
    const size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? L"" : toLowerAscii(name.substr(dot + 1));
}

const wchar_t kVersionImage[] = L"file='..\\Image\\ic_popup_view_version - small.png' source='0,26,26,42'";
const wchar_t kSyncImage[] = L"..\\Image\\ic_toolmenu_sync.png";
const wchar_t kCancelSyncImage[] = L"..\\Image\\ic_toolmenu_more_cancelsync.png";

std::wstring imagePart(const wchar_t* file, const wchar_t* source) {
    return std::wstring(L"file='") + file + L"' source='" + source + L"'";
}

}  // namespace

CMyFileElementUI::CMyFileElementUI() : m_controls(kMyFileControls) {}
CMyFileElementUI::CMyFileElementUI(const FileElementControls& controls) : m_controls(controls) {}

LPVOID CMyFileElementUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wstring(name) == L"MyFileElement") return this;
    return CShadeListContainerElement::GetInterface(name);
}

void CMyFileElementUI::useThumbnails(ThumbMgr* thumbnails) { g_thumbnails = thumbnails; }

void CMyFileElementUI::DoEvent(DuiLib::TEventUI& event) {
    if (event.Type == DuiLib::UIEVENT_MOUSEENTER) showOperations();
    if (event.Type == DuiLib::UIEVENT_MOUSELEAVE) hideOperations();
    // The base class gets the event in every case, also after the operations have been switched.
    CShadeListContainerElement::DoEvent(event);
}

void CMyFileElementUI::setNode(const FILE_DIR_INFO& node, UserContext* userContext) {
    m_node = node;
    m_userContext = userContext;
    // Folders are settled before the name is looked at, so a folder called "backup.zip" does not
    // get the key of an archive.
    if (node.type == 0) {
        m_iconKey = L"folder";
        return;
    }
    const std::wstring extension = extensionOf(node.name);
    SkinConfMgr* icons = SkinConfMgr::getInstance();
    m_iconKey = !extension.empty() && icons != nullptr && !icons->isUnknownType(extension) ? extension : L"unknown";
}

// Version 1 and below give no text, 7 gives "V7" and 12 gives "12": from two digits on the letter
// is left out.
std::wstring CMyFileElementUI::versionText(int32_t version) {
    if (version <= 1) return L"";
    const std::wstring number = std::to_wstring(version);
    return version < 10 ? L"V" + number : number;
}

// An empty or null name stands for a control the layout does not have, and gives null just as a
// failed search does.
DuiLib::CControlUI* CMyFileElementUI::control(LPCTSTR name) {
    return name == nullptr || *name == 0 ? nullptr : FindSubControl(name);
}

// Null when the control is missing or does not answer as a label, so callers need just one test.
DuiLib::CLabelUI* CMyFileElementUI::label(LPCTSTR name) {
    DuiLib::CControlUI* found = control(name);
    return found == nullptr ? nullptr : static_cast<DuiLib::CLabelUI*>(found->GetInterface(L"Label"));
}

DuiLib::CButtonUI* CMyFileElementUI::button(LPCTSTR name) {
    DuiLib::CControlUI* found = control(name);
    return found == nullptr ? nullptr : static_cast<DuiLib::CButtonUI*>(found->GetInterface(L"Button"));
}

std::wstring CMyFileElementUI::thumbnailPath(bool tile) {
    // Only files with a thumbnail extension are asked for, and only when both the shared source
    // and a user context are set. Every other case returns an empty path without starting a wait.
    if (m_node.type != 1 || !isThumbnailExt(m_node.name) || g_thumbnails == nullptr || m_userContext == nullptr) {
        return L"";
    }
    UserInfoMgr* user = m_userContext->getUserInfoMgr();
    if (user == nullptr) return L"";
    const std::wstring path = g_thumbnails->getThumbPath(user->getUserId(), m_node.id, tile ? ThumbMgr::kLarge : ThumbMgr::kSmall);
    // The flag lets takeThumbnail accept a later notice for this item.
    if (path.empty()) m_waitingThumbnail = true;
    return path;
}

std::wstring CMyFileElementUI::fallbackIcon(bool tile) const {
    SkinConfMgr* icons = SkinConfMgr::getInstance();
    if (icons == nullptr) return L"";
    return tile ? icons->getLargeFileIcon(m_node.type, m_node.name, m_node.flags, m_node.extraType)
                : icons->getFileIcon(m_node.type, m_node.name, m_node.flags, m_node.extraType);
}

void CMyFileElementUI::setIcon(bool tile) {
    // Tested before the path is requested, so a layout without this icon neither asks for a
    // thumbnail nor starts waiting for one.
    if (control(tile ? m_controls.tileIcon : m_controls.listIcon) == nullptr) return;
    const std::wstring thumbnail = thumbnailPath(tile);
    applyIcon(tile, thumbnail.empty() ? fallbackIcon(tile) : thumbnail);
}

void CMyFileElementUI::applyIcon(bool tile, const std::wstring& image) {
    DuiLib::CControlUI* icon = control(tile ? m_controls.tileIcon : m_controls.listIcon);
    if (icon == nullptr) return;
    icon->SetTag(reinterpret_cast<UINT_PTR>(this));
    // A list icon may be a button, whose picture is its normal image; a tile icon, or a list icon
    // of another type, takes a background image.
    DuiLib::CButtonUI* asButton = tile ? nullptr : button(m_controls.listIcon);
    if (asButton != nullptr) {
        asButton->SetNormalImage(image.c_str());
    } else {
        icon->SetBkImage(image.c_str());
    }
}

void CMyFileElementUI::fillVersion() {
    DuiLib::CControlUI* version = control(m_controls.version);
    if (version == nullptr) return;
    version->SetVisible(m_node.version > 1);
    version->SetText(versionText(m_node.version).c_str());
}

void CMyFileElementUI::fillRowName() {
    DuiLib::CControlUI* name = control(m_controls.listName);
    if (name == nullptr) return;
    name->SetText(m_node.name.c_str());
    name->SetToolTip(m_node.name.c_str());
    // The parent gets the tooltip too, so the full name also shows beside the text.
    if (name->GetParent() != nullptr) name->GetParent()->SetToolTip(m_node.name.c_str());
}

void CMyFileElementUI::fillSize() {
    DuiLib::CLabelUI* size = label(m_controls.size);
    if (size == nullptr) return;
    // Folders show a dash and get no byte count as user data.
    if (m_node.type == 0) {
        size->SetText(L"-");
        size->SetFont(kSmallFont);
        return;
    }
    size->SetText(formatFileSize(m_node.size).c_str());
    // The exact byte count is kept next to the rounded text, which could not be turned back into
    // it.
    size->SetUserData(std::to_wstring(m_node.size).c_str());
}

void CMyFileElementUI::fillTime() {
    DuiLib::CControlUI* time = control(m_controls.time);
    if (time == nullptr) return;
    time->SetText(formatTimeText(kRowTimeStyle, m_node.mtime, globalLangText().getLanguage()).c_str());
    // The raw time is kept as user data, since the shown text depends on the language.
    time->SetUserData(std::to_wstring(m_node.mtime).c_str());
}

// The methods that call this use the controls afterwards without testing them for null, so a name
// added to their work must be added to this list as well.
bool CMyFileElementUI::hasAllMarks() {
    for (LPCTSTR name : {m_controls.operations, m_controls.shareMark, m_controls.linkMark, m_controls.syncMark,
                         m_controls.shareButton, m_controls.linkButton, m_controls.syncButton}) {
        if (control(name) == nullptr) return false;
    }
    return true;
}

// Mark and button exclude each other: a shared item shows the mark and hides the button, any other
// item the reverse. Call it only after hasAllMarks has succeeded.
void CMyFileElementUI::setMark(LPCTSTR mark, LPCTSTR markButton, bool marked) {
    control(mark)->SetVisible(marked);
    // Outside hovering the mark is only an indicator; showOperations enables it.
    control(mark)->SetEnabled(false);
    control(markButton)->SetVisible(!marked);
}

void CMyFileElementUI::fillMarks() {
    if (!hasAllMarks()) return;
    DuiLib::CControlUI* sync = control(m_controls.syncMark);
    const bool root = isRootItem();
    // Only root items can show the sync mark. A synced root item of the kind "disk" or "computer"
    // still has it hidden here.
    if (root && hasFlag(FILE_DIR_INFO::kFlagSynced)) {
        sync->SetVisible(!isWholeMachineKind(m_node.extraType));
        sync->SetEnabled(false);
    } else {
        sync->SetVisible(false);
    }
    setMark(m_controls.shareMark, m_controls.shareButton, hasFlag(FILE_DIR_INFO::kFlagShared));
    setMark(m_controls.linkMark, m_controls.linkButton, hasFlag(FILE_DIR_INFO::kFlagShareLink));
    control(m_controls.operations)->SetFixedWidth(root ? kRootOperationsWidth : kOperationsWidth);
}

void CMyFileElementUI::fillListItem() {
    setIcon(false);
    fillVersion();
    fillRowName();
    fillSize();
    fillTime();
    fillMarks();
}

void CMyFileElementUI::fillPath(const std::wstring& folderPath) {
    DuiLib::CLabelUI* path = label(m_controls.path);
    if (path == nullptr) return;
    path->SetText(folderPath.c_str());
    path->SetFont(kSmallFont);
    path->SetToolTip(folderPath.c_str());
    path->SetTag(reinterpret_cast<UINT_PTR>(this));
}

void CMyFileElementUI::fillSearchItem(const std::wstring& folderPath) {
    setIcon(false);
    fillRowName();
    fillMarks();
    fillPath(folderPath);
}

void CMyFileElementUI::fillTileItem() {
    // Cleared before setIcon, which may set it again. A wait left from an earlier node would
    // otherwise stay on when the tile is filled with another one.
    m_waitingThumbnail = false;
    setIcon(true);
    DuiLib::CControlUI* name = control(m_controls.tileName);
    if (name != nullptr) {
        name->SetText(m_node.name.c_str());
        name->SetToolTip(m_node.name.c_str());
    }
    // A tooltip keeps to one line: carriage returns in a name show as blanks.
    SetToolTip(replaceAll(m_node.name, L"\r", L" ").c_str());
}

// The two images are laid out differently. The sync image has its normal, hot and pushed pictures
// at heights 0, 30 and 60; the cancel image uses height 0 for both normal and hot, and 30 for
// pushed.
void CMyFileElementUI::setSyncImages(bool cancelSync, bool withHotAndPushed) {
    DuiLib::CButtonUI* sync = button(m_controls.syncButton);
    if (sync == nullptr) return;
    const wchar_t* file = cancelSync ? kCancelSyncImage : kSyncImage;
    sync->SetNormalImage(imagePart(file, L"0,0,20,20").c_str());
    // The hot and pushed images keep whatever was last set.
    if (!withHotAndPushed) return;
    sync->SetHotImage(imagePart(file, cancelSync ? L"0,0,20,20" : L"0,30,20,50").c_str());
    sync->SetPushedImage(imagePart(file, cancelSync ? L"0,30,20,50" : L"0,60,20,80").c_str());
}

void CMyFileElementUI::styleVersionButton() {
    DuiLib::CButtonUI* version = button(m_controls.version);
    if (version == nullptr) return;
    // All bits set is opaque white in the ARGB colours DuiLib uses.
    version->SetTextColor(static_cast<DWORD>(-1));
    // The state images are emptied so that they do not cover the background image set below.
    version->SetNormalImage(L"");
    version->SetPushedImage(L"");
    version->SetBkImage(kVersionImage);
}

void CMyFileElementUI::showOperations() {
    if (!hasAllMarks()) return;
    // Lets the controls inside the item receive the mouse; hideOperations takes this back.
    SetMouseChildEnabled(true);
    // All three buttons start hidden, and only the sync button can return further down. The share
    // and link marks take over as the clickable controls, whether or not their flags are set.
    for (LPCTSTR name : {m_controls.shareButton, m_controls.linkButton, m_controls.syncButton}) {
        control(name)->SetVisible(false);
    }
    for (LPCTSTR name : {m_controls.shareMark, m_controls.linkMark}) {
        control(name)->SetVisible(true);
        control(name)->SetEnabled(true);
    }
    DuiLib::CControlUI* sync = control(m_controls.syncButton);
    if (!isRootItem()) {
        control(m_controls.syncMark)->SetVisible(false);
        control(m_controls.operations)->SetFixedWidth(kOperationsWidth);
    } else {
        // A whole computer or disk gets no sync button. For other root items the picture and
        // tooltip name the action a click stands for, so a synced item offers to cancel.
        if (!isWholeMachineKind(m_node.extraType)) {
            const bool synced = hasFlag(FILE_DIR_INFO::kFlagSynced);
            sync->SetVisible(true);
            setSyncImages(synced, true);
            sync->SetToolTip(globalLangText().getCommonText(synced ? L"comment_cancelsyn" : L"comment_setsyn").c_str());
        }
        control(m_controls.operations)->SetFixedWidth(kRootOperationsWidth);
    }
    styleVersionButton();
}

// The counterpart of showOperations: the share and link controls go back to what the node's flags
// say, except for the case noted below.
void CMyFileElementUI::hideOperations() {
    if (!hasAllMarks()) return;
    const bool synced = hasFlag(FILE_DIR_INFO::kFlagSynced);
    setSyncImages(!synced, false);
    DuiLib::CControlUI* syncMark = control(m_controls.syncMark);
    DuiLib::CControlUI* sync = control(m_controls.syncButton);
    if (!isRootItem()) {
        syncMark->SetVisible(false);
        sync->SetVisible(false);
        control(m_controls.operations)->SetFixedWidth(kOperationsWidth);
    } else {
        syncMark->SetVisible(synced);
        syncMark->SetEnabled(false);
        sync->SetVisible(synced);
        control(m_controls.operations)->SetFixedWidth(kRootOperationsWidth);
    }
    // A shared whole-disk item keeps its hover look.
    if (!hasFlag(FILE_DIR_INFO::kFlagShared) || m_node.extraType != L"disk") {
        setMark(m_controls.shareMark, m_controls.shareButton, hasFlag(FILE_DIR_INFO::kFlagShared));
    }
    setMark(m_controls.linkMark, m_controls.linkButton, hasFlag(FILE_DIR_INFO::kFlagShareLink));
    SetMouseChildEnabled(false);
    styleVersionButton();
}

bool CMyFileElementUI::takeThumbnail(const std::string& key, bool tile) {
    if (!m_waitingThumbnail || m_userContext == nullptr || m_userContext->getUserInfoMgr() == nullptr) return false;
    // The key is user id, node id and 1 for a tile or 0 for a row, so user 7 and node 42 as a tile
    // give "7_42_1". A notice for another item, or for the other size, is refused and the wait
    // goes on.
    const std::string own = std::to_string(m_userContext->getUserInfoMgr()->getUserId()) + "_" +
                            std::to_string(m_node.id) + "_" + std::to_string(tile ? 1 : 0);
    if (key != own) return false;
    // Cleared before the path is requested, because thumbnailPath sets it again if the picture is
    // still missing. Clearing it afterwards would end the wait too early.
    m_waitingThumbnail = false;
    const std::wstring path = thumbnailPath(tile);
    if (path.empty()) return false;
    applyIcon(tile, path);
    return true;
}

bool CMyFileElementUI::setListThumbnail(const std::string& key) { return takeThumbnail(key, false); }
bool CMyFileElementUI::setTileThumbnail(const std::string& key) { return takeThumbnail(key, true); }

}  // namespace Orvane
