#include "ui/sharing/ShareLinkText.h"

#include <regex>

#include "foundation/LangText.h"
#include "foundation/StrUtil.h"
#include "foundation/TimeText.h"

namespace Orvane {
namespace {

const wchar_t kBlack[] = L"{f 16}{c #000000}";
const wchar_t kEnd[] = L"{/c}{/f}";

std::wstring text(const wchar_t* key) { return globalLangText().getCommonText(key); }

// The local time text without its seconds.
std::wstring minutesText(int64_t ticks, int language) {
    std::wstring shown = formatTimeText(TimeText::kFileTime, static_cast<uint64_t>(ticks), language);
    return shown.size() >= 3 ? shown.substr(0, shown.size() - 3) : shown;
}

std::wstring rightsOf(const std::string& role) {
    const std::wstring preview = text(L"shareFrame_shareLinkTextAccessPreview_text");
    const std::wstring download = text(L"shareFrame_shareLinkTextAccessDownload_text");
    const std::wstring upload = text(L"shareFrame_shareLinkTextAccessUpload_text");
    if (role == "previewer") return preview;
    if (role == "viewer") return download + L" " + preview;
    if (role == "uploader") return upload;
    return upload + L" " + download + L" " + preview;
}

int rankOf(const std::string& role) {
    if (role == "previewer") return 1;
    if (role == "viewer") return 2;
    if (role == "uploader") return 3;
    if (role == "uploadAndView") return 4;
    return 0;
}

}  // namespace

std::wstring linkAddressOf(const std::wstring& serverAddress, const std::string& linkCode) {
    return serverAddress.substr(0, serverAddress.find(L"/api")) + L"/p/" + utf8ToWide(linkCode);
}

std::string linkCodeOf(const std::wstring& address) {
    const size_t at = address.find(L"/p/");
    return at == std::wstring::npos ? std::string() : wideToUtf8(address.substr(at + 3));
}

LinkSummary linkSummaryOf(const ShareLinkNode& link, int language) {
    LinkSummary out;
    const std::wstring one = text(L"shareFrame_shareLinkTextOne_text");
    const std::wstring rights = rightsOf(link.role);
    out.rich = one + kBlack + L" " + rights + kEnd + L" ";
    out.plain = one + L" " + rights;
    const std::wstring two = text(L"shareFrame_shareLinkTextTwo_text");
    if (!link.plainAccessCode.empty()) {
        const std::wstring code = utf8ToWide(link.plainAccessCode);
        out.rich += L"   " + two + kBlack + L" " + code + kEnd + L" ";
        out.plain += L"   " + two + code;
    } else if (link.accessCodeMode == "mail") {
        const std::wstring dynamic = text(L"shareFrame_shareLinkTextDymaticCode_text");
        out.rich += L"   " + two + L" " + kBlack + dynamic + kEnd + L" ";
        out.plain += L"   " + two + L" " + dynamic;
    }
    if (link.effectiveAt == 0 && link.expireAt == 0) return out;
    const std::wstring three = text(L"shareFrame_shareLinkTextThree_text");
    const std::wstring tip = text(L"shareFrame_shareLinkTextDateTip_text");
    const std::wstring start = minutesText(link.effectiveAt, language);
    out.rich += L"      " + three + L" " + kBlack + start + kEnd + L" " + tip + L" ";
    if (link.expireAt != 0) {
        const std::wstring end = minutesText(link.expireAt, language);
        out.rich += kBlack + end + kEnd + L" ";
        out.plain += L"      " + three + L" " + start + L" " + tip + L" " + end;
    } else {
        const std::wstring tip2 = text(L"shareFrame_shareLinkTextDateTip2_text");
        out.rich += tip2 + L" ";
        out.plain += L"      " + three + L" " + start + L" " + tip + L" " + tip2;
    }
    return out;
}

std::wstring linkCopyText(const std::wstring& address, const std::wstring& accessCode, int language) {
    const bool chinese = language == LangText::Chinese;
    std::wstring copy = (chinese ? L"\u94fe\u63a5: " : L"Link: ") + address;
    if (!accessCode.empty()) copy += (chinese ? L"     \u63d0\u53d6\u7801: " : L"     Extraction Code: ") + accessCode;
    return copy;
}

bool compareShareLinks(const ShareLinkNode& a, const ShareLinkNode& b) {
    const int rankA = rankOf(a.role), rankB = rankOf(b.role);
    if (rankA != rankB) return rankA < rankB;
    return a.createdAt > b.createdAt;
}

std::string linkRoleOf(bool preview, bool download, bool upload) {
    if (upload) return preview || download ? "uploadAndView" : "uploader";
    if (download) return "viewer";
    if (preview) return "previewer";
    return std::string();
}

LinkRights linkRightsOf(const std::string& role) {
    if (role == "viewer") return {true, true, true, false};
    if (role == "previewer") return {true, true, false, false};
    if (role == "uploader") return {true, false, false, true};
    if (role == "uploadAndView") return {true, true, true, true};
    return {};
}

bool isValidEmail(const std::wstring& text) {
    static const std::regex kAddress("([0-9A-Za-z\\-_\\.]+)@([0-9a-z]+\\.[a-z]{2,3}(\\.[a-z]{2})?)");
    const std::string address = wideToUtf8(text);
    return std::regex_match(address, kAddress);
}

bool isPlainAccessCode(const std::wstring& code) {
    for (wchar_t c : code) {
        const bool plain = (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
        if (!plain) return false;
    }
    return true;
}

}  // namespace Orvane
