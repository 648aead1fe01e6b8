#include "foundation/ErrorConfMgr.h"

#include <climits>
#include <map>
#include <vector>

#include "foundation/ConfLines.h"
#include "foundation/LangText.h"
#include "foundation/PathUtil.h"
#include "foundation/RegistryValues.h"
#include "foundation/StrUtil.h"

namespace Orvane {

namespace {

constexpr int kDefaultCode = -1;

int codeOf(const std::string& text) {
    int64_t code = wstringToInt64(ansiToWide(text));
    if (code < INT_MIN) return INT_MIN;
    if (code > INT_MAX) return INT_MAX;
    return static_cast<int>(code);
}

class ErrorConfMgrImpl : public ErrorConfMgr {
public:
    explicit ErrorConfMgrImpl(const std::wstring& path) : path_(path) { load(); }

    int load() override {
        std::vector<std::string> lines;
        if (!readConfLines(path_, lines)) return -1;
        for (const std::string& line : lines) {
            if (line.find("<ErrorMsg") != std::string::npos) addEntry(line);
        }
        return 0;
    }

    std::wstring getDescription(int code) override { return textOf(descriptions_, code, defaultDescription_); }

    std::wstring getAdvice(int code) override { return textOf(advices_, code, defaultAdvice_); }

private:
    void addEntry(const std::string& line) {
        int code = codeOf(getLineAttribute(line, "cd"));
        std::wstring description = ansiToWide(getLineAttribute(line, "des"));
        std::wstring advice = ansiToWide(getLineAttribute(line, "advice"));
        descriptions_.emplace(code, description);
        advices_.emplace(code, advice);
        if (code == kDefaultCode) {
            defaultDescription_ = description;
            defaultAdvice_ = advice;
        }
    }

    static std::wstring textOf(const std::map<int, std::wstring>& texts, int code, const std::wstring& fallback) {
        auto found = texts.find(code);
        return found == texts.end() ? fallback : found->second;
    }

    std::wstring path_;
    std::wstring defaultDescription_;
    std::wstring defaultAdvice_;
    std::map<int, std::wstring> descriptions_;
    std::map<int, std::wstring> advices_;
};

}  // namespace

ErrorConfMgr* ErrorConfMgr::getInstance() {
    static ErrorConfMgrImpl* instance = new ErrorConfMgrImpl(getErrorIniPath());
    return instance;
}

std::unique_ptr<ErrorConfMgr> ErrorConfMgr::create(const std::wstring& path) {
    return std::make_unique<ErrorConfMgrImpl>(path);
}

std::wstring getErrorIniPath() {
    bool chinese = globalLangText().getLanguage() == LangText::Chinese;
    return normalizePath(getAppPath() + (chinese ? L"Language\\ChineseError.ini" : L"Language\\EnglishError.ini"));
}

}  // namespace Orvane
