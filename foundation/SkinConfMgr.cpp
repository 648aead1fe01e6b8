#include "foundation/SkinConfMgr.h"

#include <map>
#include <vector>

#include "foundation/ConfLines.h"
#include "foundation/PathUtil.h"
#include "foundation/RegistryValues.h"
#include "foundation/StrUtil.h"

namespace Orvane {

namespace {

// One picture in both sizes, relative to the image folder.
struct Picture {
    const wchar_t* small;
    const wchar_t* large;
};

const Picture kDefaultPicture = {L"icon\\icon_defualt.png", L"icon\\icon_defualt_large.png"};
const Picture kComputerFolder = {L"icon\\icon_folderpc32.png", L"icon\\icon_folderpc72.png"};
const Picture kDiskFolder = {L"icon\\icon_folderdisk32.png", L"icon\\icon_folderdisk72.png"};
const Picture kSharedComputerFolder = {L"icon\\icon_share_folderpc32.png", L"icon\\icon_share_folderpc72.png"};
const Picture kSharedDiskFolder = {L"icon\\icon_share_folderdisk32.png", L"icon\\icon_share_folderdisk72.png"};
const Picture kSharedFolder = {L"icon\\icon_folder_share.png", L"icon\\icon_folder_share_large.png"};

std::wstring extensionOf(const std::wstring& name) {
    size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? std::wstring() : name.substr(dot + 1);
}

class SkinConfMgrImpl : public SkinConfMgr {
public:
    SkinConfMgrImpl(const std::wstring& confPath, const std::wstring& imageFolder)
        : confPath_(confPath), imageFolder_(imageFolder) {
        load();
    }

    std::wstring getFileIcon(int isFile, const std::wstring& name, int flags, const std::wstring& kind) override {
        return fileIcon(isFile, name, flags, kind, false);
    }

    std::wstring getIconByType(int isFile, const std::wstring& name, int type) override {
        return lookUp(smallIcons_, isFile ? extensionOf(name) : kindKey(type), false);
    }

    std::wstring getLargeFileIcon(int isFile, const std::wstring& name, int flags,
                                  const std::wstring& kind) override {
        return fileIcon(isFile, name, flags, kind, true);
    }

    std::wstring getLargeIconByType(int isFile, const std::wstring& name) override {
        return lookUp(bigIcons_, itemKey(isFile, name), true);
    }

    bool isUnknownType(const std::wstring& extension) override {
        return smallIcons_.find(toLowerAscii(extension)) == smallIcons_.end();
    }

private:
    void load() {
        std::vector<std::string> lines;
        if (!readConfLines(confPath_, lines)) return;
        bool inBlock = false;
        for (const std::string& line : lines) {
            if (line.find("<FileIconInfos>") != std::string::npos) {
                inBlock = true;
            } else if (line.find("</FileIconInfos>") != std::string::npos) {
                inBlock = false;
            } else if (inBlock) {
                addEntry(line);
            }
        }
    }

    void addEntry(const std::string& line) {
        std::wstring type = ansiToWide(getLineAttribute(line, "FileType"));
        if (type.empty()) return;
        smallIcons_.emplace(type, imageFolder_ + ansiToWide(getLineAttribute(line, "IconPath")));
        bigIcons_.emplace(type, imageFolder_ + ansiToWide(getLineAttribute(line, "BigIconPath")));
    }

    std::wstring fileIcon(int isFile, const std::wstring& name, int flags, const std::wstring& kind, bool large) {
        bool shared = (flags & SharedFlag) != 0;
        if (!shared && kind == L"computer") return picture(kComputerFolder, large);
        if (!shared && kind == L"disk") return picture(kDiskFolder, large);
        if (shared && !isFile) {
            if (kind == L"computer") return picture(kSharedComputerFolder, large);
            if (kind == L"disk") return picture(kSharedDiskFolder, large);
            return picture(kSharedFolder, large);
        }
        return lookUp(large ? bigIcons_ : smallIcons_, itemKey(isFile, name), large);
    }

    static std::wstring itemKey(int isFile, const std::wstring& name) {
        return isFile ? extensionOf(name) : std::wstring(L"folder");
    }

    static std::wstring kindKey(int type) {
        switch (type) {
            case 0: return L"folder";
            case 1: return L"computer";
            case 2: return L"disk";
            default: return std::wstring();
        }
    }

    std::wstring lookUp(const std::map<std::wstring, std::wstring>& icons, const std::wstring& key, bool large) const {
        auto found = icons.find(toLowerAscii(key));
        return found == icons.end() ? picture(kDefaultPicture, large) : found->second;
    }

    std::wstring picture(const Picture& builtIn, bool large) const {
        return imageFolder_ + (large ? builtIn.large : builtIn.small);
    }

    std::wstring confPath_;
    std::wstring imageFolder_;
    std::map<std::wstring, std::wstring> smallIcons_;
    std::map<std::wstring, std::wstring> bigIcons_;
};

}  // namespace

SkinConfMgr* SkinConfMgr::getInstance() {
    static SkinConfMgrImpl* instance = [] {
        std::wstring imageFolder = normalizePath(getAppPath() + L"skin\\Image\\");
        return new SkinConfMgrImpl(imageFolder + L"skinConf.ini", imageFolder);
    }();
    return instance;
}

std::unique_ptr<SkinConfMgr> SkinConfMgr::create(const std::wstring& confPath, const std::wstring& imageFolder) {
    return std::make_unique<SkinConfMgrImpl>(confPath, imageFolder);
}

}  // namespace Orvane
