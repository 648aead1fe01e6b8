#pragma once
// A copy of the build's install folder, with extra message texts the tests need, set as
// the install folder and the kit's instance path for the life of the object; the interface
// language is English.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/duilib/UIManager.h"
#include "platform/win32/Locale.h"
#include "testing/InstallFolder.h"
#include "testing/TestEnvironment.h"

namespace Orvane::testing {

typedef std::vector<std::pair<std::string, std::string>> IniLines;

class ToolkitInstall {
public:
    ToolkitInstall(const IniLines& titles = {}, const IniLines& descriptions = {}) : copy_("install") {
        std::filesystem::copy(orvane::testing::InstallFolder::mirroredFolder(), copy_.path(),
                              std::filesystem::copy_options::recursive);
        const std::string messages = copy_.file("Language/EnglishMsg.ini");
        std::string text = orvane::testing::readFile(messages);
        insertAfter(text, "[MSGTITLE]\n", titles);
        insertAfter(text, "[MSGDESC]\n", descriptions);
        orvane::testing::writeFile(messages, text);
        install_ = std::make_unique<orvane::testing::InstallFolder>(copy_.path());
        win32::setUserDefaultUILanguage(2057);
        DuiLib::CPaintManagerUI::SetInstancePath(install_->windowsPath().c_str());
    }

    std::wstring windowsPath() const { return install_->windowsPath(); }

private:
    static void insertAfter(std::string& text, const std::string& header, const IniLines& lines) {
        std::string block;
        for (const auto& [key, value] : lines) block += key + "=" + value + "\n";
        auto at = text.find(header);
        if (at != std::string::npos) text.insert(at + header.size(), block);
    }

    orvane::testing::TempDir copy_;
    std::unique_ptr<orvane::testing::InstallFolder> install_;
};

}  // namespace Orvane::testing
