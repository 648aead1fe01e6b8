#include "ui/sharing/MyShareRows.h"

#include "foundation/ExtensionLists.h"
#include "foundation/LangText.h"
#include "foundation/StrUtil.h"
#include "platform/duilib/UIButton.h"
#include "ui/sharing/MySharePageServices.h"
#include "ui/toolkit/ShareElements.h"

namespace Orvane {
namespace {

// The thumbnail when there is one (else marks it awaited), else the icon of the kind.
std::wstring iconOf(CMyShareElementUI& element, MySharePageServices& services, bool large) {
    const FILE_DIR_INFO& file = element.fileNode().fileData;
    std::wstring path;
    if (file.type == 1 && isThumbnailExt(file.name)) {
        path = services.thumbPath(file.id, large);
        if (path.empty()) element.thumbnailPending() = true;
    }
    return path.empty() ? services.fileIcon(file.type, file.name, file.extraType, large) : path;
}

void setText(DuiLib::CControlUI* control, const std::wstring& text) {
    if (control == nullptr) return;
    control->SetText(text.c_str());
    control->SetToolTip(text.c_str());
}

}  // namespace

UIFileNode myShareFileNode(const MyShareNode& node) {
    UIFileNode shown;
    shown.fileData.id = node.id;
    shown.fileData.parentId = node.parentId;
    shown.fileData.name = utf8ToWide(node.name);
    shown.fileData.type = node.type;
    shown.fileData.size = node.size;
    shown.fileData.extraType = utf8ToWide(node.extraType);
    return shown;
}

void setMyShareNode(CMyShareElementUI& element, const MyShareNode& node) {
    element.item() = node;
    element.fileNode() = myShareFileNode(node);
}

void fillMyShareListItem(CMyShareElementUI& element, MySharePageServices& services) {
    element.thumbnailPending() = false;
    if (auto* icon = dynamic_cast<DuiLib::CButtonUI*>(element.FindSubControl(L"myShare_fileicon"))) {
        if (!services.isSignedIn()) return;
        icon->SetNormalImage(iconOf(element, services, false).c_str());
    }
    const FILE_DIR_INFO& file = element.fileNode().fileData;
    if (auto* name = element.FindSubControl(L"myShare_filename")) {
        setText(name, file.name);
        if (name->GetParent() != nullptr) name->GetParent()->SetToolTip(file.name.c_str());
    }
    if (auto* path = element.FindSubControl(L"myShare_sharePath")) {
        setText(path, utf8ToWide(element.item().path));
        path->SetTag(reinterpret_cast<UINT_PTR>(&element));
    }
    if (auto* size = element.FindSubControl(L"myShare_fileSize")) {
        size->SetText(file.type == 1 ? formatFileSize(file.size).c_str() : L"-");
    }
    if (auto* links = element.FindSubControl(L"myShare_shareLink")) {
        const std::wstring text = L" " + std::to_wstring(static_cast<int32_t>(element.item().linkCount)) + L" " +
                                  globalLangText().getFrameText(L"shareFrame_links");
        links->SetText(text.c_str());
        links->SetTag(reinterpret_cast<UINT_PTR>(&element));
    }
}

void fillMyShareTileItem(CMyShareElementUI& element, MySharePageServices& services) {
    element.thumbnailPending() = false;
    if (auto* icon = element.FindSubControl(L"myShare_icon")) {
        if (!services.isSignedIn()) return;
        icon->SetBkImage(iconOf(element, services, true).c_str());
    }
    const std::wstring& name = element.fileNode().fileData.name;
    setText(element.FindSubControl(L"myShare_name"), name);
    element.SetToolTip(name.c_str());
}

bool updateMyShareThumbnail(CMyShareElementUI& element, MySharePageServices& services, const std::string& key) {
    auto* icon = dynamic_cast<DuiLib::CButtonUI*>(element.FindSubControl(L"myShare_fileicon"));
    if (!element.thumbnailPending() || icon == nullptr || !services.isSignedIn()) return false;
    const std::string own = std::to_string(services.userId()) + "_" + std::to_string(element.item().id) + "_0";
    if (own != key) return false;
    const std::string path = services.requestThumb(key);
    if (path.empty()) return false;
    icon->SetNormalImage(utf8ToWide(path).c_str());
    element.thumbnailPending() = false;
    return true;
}

}  // namespace Orvane
