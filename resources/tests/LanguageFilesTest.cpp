// The shipped language and error files, read as the program reads them from the install
// folder: the texts the cloud's results and server tasks need, in both languages alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>

#include "foundation/ErrorConfMgr.h"
#include "foundation/LangText.h"
#include "testing/InstallFolder.h"

using Orvane::ErrorConfMgr;
using orvane::testing::InstallFolder;

namespace {

constexpr int kLanguages[] = {LangText::English, LangText::Chinese};

// Failure keys and operation words of server tasks.
const char* const kTaskKeys[] = {"SameParentConflict",
                                 "NameConflict",
                                 "NodeNotExist",
                                 "ParentNotExist",
                                 "MoveIntoSubFolder",
                                 "NoPermission",
                                 "InvalidName",
                                 "ServerError",
                                 "copy",
                                 "move",
                                 "save",
                                 "delete"};

// Texts of the upgrade notice.
const char* const kUpgradeKeys[] = {"UpdateMsg"};

// Result codes of the cloud that reach the user.
constexpr int kCloudCodes[] = {-1008, -1404, -2006, -2007, -9008, -9009, -9022,
                               -9999, -9301, -9402, -9403, -9421, -9450, -9460};

std::wstring wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// The keys of one section, as written in the host file.
std::set<std::string> keysOf(const std::string& path, const std::string& section) {
    std::ifstream in(path);
    std::set<std::string> keys;
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            inside = line == "[" + section + "]";
        } else if (inside && !line.empty() && line[0] != ';' &&
                   line.find('=') != std::string::npos) {
            keys.insert(line.substr(0, line.find('=')));
        }
    }
    return keys;
}

// The codes of the entries of an error file.
std::set<int> codesOf(const std::string& path) {
    std::ifstream in(path);
    std::set<int> codes;
    std::string line;
    while (std::getline(in, line)) {
        const size_t at = line.find("cd=\"");
        if (line.find("<ErrorMsg") != std::string::npos && at != std::string::npos) {
            codes.insert(std::stoi(line.substr(at + 4)));
        }
    }
    return codes;
}

int conversions(const std::wstring& format) {
    int count = 0;
    for (size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] == L'%') {
            count += format[i + 1] == L'%' ? 0 : 1;
            ++i;
        }
    }
    return count;
}

TEST(LanguageFiles, TaskAndUpgradeKeysHaveTextsInBothLanguages) {
    InstallFolder install;
    for (int language : kLanguages) {
        SCOPED_TRACE(language);
        LangText text(language);
        for (const char* key : kUpgradeKeys) {
            EXPECT_FALSE(text.getMsgDescFormat(wide(key)).empty()) << key;
        }
        for (const char* key : kTaskKeys) {
            const std::wstring format = text.getMsgDescFormat(wide(key));
            EXPECT_FALSE(format.empty()) << key;
            EXPECT_EQ(0, conversions(format)) << key;  // shown as arguments of other texts
        }
    }
}

TEST(LanguageFiles, BothMessageFilesHoldTheSameKeysWithTheSameArguments) {
    InstallFolder install;
    const std::string english = install.host("Language/EnglishMsg.ini");
    const std::string chinese = install.host("Language/ChineseMsg.ini");
    LangText englishText(LangText::English);
    LangText chineseText(LangText::Chinese);
    for (const char* section : {"MSGTITLE", "MSGDESC"}) {
        SCOPED_TRACE(section);
        const std::set<std::string> keys = keysOf(english, section);
        EXPECT_FALSE(keys.empty());
        EXPECT_EQ(keys, keysOf(chinese, section));
        if (std::string(section) != "MSGDESC") continue;
        for (const std::string& key : keys) {
            EXPECT_EQ(conversions(englishText.getMsgDescFormat(wide(key))),
                      conversions(chineseText.getMsgDescFormat(wide(key))))
                << key;
        }
    }
}

TEST(LanguageFiles, CloudCodesHaveTheirOwnErrorTextsInBothLanguages) {
    InstallFolder install;
    for (const char* file : {"Language/EnglishError.ini", "Language/ChineseError.ini"}) {
        SCOPED_TRACE(file);
        std::string windows = file;
        std::replace(windows.begin(), windows.end(), '/', '\\');
        auto table = ErrorConfMgr::create(install.windowsPath() + wide(windows));
        ASSERT_EQ(0, table->load());
        const std::wstring general = table->getDescription(-1);
        for (int code : kCloudCodes) {
            SCOPED_TRACE(code);
            EXPECT_NE(general, table->getDescription(code));
            EXPECT_FALSE(table->getAdvice(code).empty());
        }
    }
    EXPECT_EQ(codesOf(install.host("Language/EnglishError.ini")),
              codesOf(install.host("Language/ChineseError.ini")));
}

}  // namespace
