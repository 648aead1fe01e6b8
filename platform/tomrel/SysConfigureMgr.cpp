#include "platform/tomrel/SysConfigureMgr.h"

#include <vector>

#include "foundation/StrUtil.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/internal/DataFolder.h"
#include "platform/tomrel/internal/ManagerEnv.h"

namespace tomrel {
namespace {

// Folders of the system and of the program itself, below any drive ("X:" + entry).
const wchar_t* const kDriveFolders[] = {
    L"\\windows",      L"\\$recycle.bin", L"\\system volume information",
    L"\\recovery",     L"\\pagefile.sys", L"\\hiberfil.sys",
    L"\\swapfile.sys", L"\\config.msi",
};

std::wstring comparable(const std::wstring& path) {
    std::wstring text = toLowerAscii(path);
    if (text.compare(0, 4, L"\\\\?\\") == 0) {
        text.erase(0, 4);
    }
    for (wchar_t& c : text) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    while (text.size() > 3 && text.back() == L'\\') {
        text.pop_back();
    }
    return text;
}

// True when `path` is `folder` or lies inside it (whole components only).
bool isWithin(const std::wstring& path, const std::wstring& folder) {
    if (folder.empty() || path.compare(0, folder.size(), folder) != 0) {
        return false;
    }
    return path.size() == folder.size() || path[folder.size()] == L'\\';
}

class SysConfigureMgrImpl : public SysConfigureMgr {
public:
    explicit SysConfigureMgrImpl(const ManagerEnv& env) : env_(env) {
        std::wstring own = dataFolder();
        if (!own.empty()) {
            ownFolder_ = comparable(own);
        }
    }

    bool isBackupDisable(const std::wstring& path) override {
        std::wstring text = comparable(path);
        if (text.size() >= 2 && text[1] == L':') {
            std::wstring drive = text.substr(0, 2);
            for (const wchar_t* entry : kDriveFolders) {
                if (isWithin(text, drive + entry)) {
                    return true;
                }
            }
        }
        return isWithin(text, ownFolder_);
    }

    bool isBackupDisableAttr(uint32_t attributes) override {
        uint32_t refused = env_.root->getConfigureMgr()->getConfigure().backupDisabledAttributes;
        return (attributes & refused) != 0;
    }

private:
    ManagerEnv env_;
    std::wstring ownFolder_;
};

}  // namespace

std::unique_ptr<SysConfigureMgr> makeSysConfigureMgr(const ManagerEnv& env) {
    return std::make_unique<SysConfigureMgrImpl>(env);
}

}  // namespace tomrel
