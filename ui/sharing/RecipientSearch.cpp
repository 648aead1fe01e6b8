#include "ui/sharing/RecipientSearch.h"

#include <algorithm>

#include "foundation/PageRecords.h"
#include "foundation/StrUtil.h"
#include "platform/stashwell/ProxyMgr.h"
#include "platform/tomrel/ShareResMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserInfoMgr.h"

namespace Orvane {
namespace {

constexpr wchar_t kFullWidthComma = 0xFF0C;
constexpr wchar_t kFullWidthSemicolon = 0xFF1B;

bool isSeparator(wchar_t c) { return c == L',' || c == L';' || c == kFullWidthComma || c == kFullWidthSemicolon; }

}  // namespace

bool hasRecipientSeparator(const std::wstring& text) { return std::any_of(text.begin(), text.end(), isSeparator); }

std::vector<std::wstring> splitRecipientTokens(const std::wstring& text) {
    std::vector<std::wstring> tokens;
    std::wstring token;
    for (wchar_t c : text) {
        if (isSeparator(c)) {
            tokens.push_back(token);
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.empty()) tokens.push_back(token);
    return tokens;
}

std::wstring joinRecipientTokens(const std::vector<std::wstring>& tokens) {
    std::wstring joined;
    for (const std::wstring& token : tokens) joined += (joined.empty() ? L"" : L";") + token;
    return joined;
}

std::wstring recipientMarkup(const std::string& name, const std::string& login) {
    return L"{b}{f 13}" + utf8ToWide(name) + L"{/f}{/b}{f 12}(" + utf8ToWide(login) + L"){/f}";
}

std::wstring departmentShown(const std::string& path) {
    std::string shown = path;
    const size_t first = path.find(',');
    const size_t second = first == std::string::npos ? std::string::npos : path.find(',', first + 1);
    if (second != std::string::npos) shown = path.substr(second + 1);
    return shown.empty() ? L"-" : utf8ToWide(shown);
}

std::vector<GroupNode> findGroupsNamed(UserContext* context, const std::wstring& keyword) {
    PageParam page;
    page.orders.push_back(OrderParam{"name", "ASC"});
    int64_t total = 0;
    std::vector<GroupNode> groups;
    context->getShareResMgr()->searchGroups(wideToUtf8(keyword), "private", page, total, groups);
    return groups;
}

std::vector<ShareUserInfo> findUsersNamed(UserContext* context, const std::wstring& keyword, int flag) {
    std::vector<ShareUserInfo> users;
    ProxyMgr::getInstance(context)->searchUsers(wideToUtf8(keyword), users, flag);
    return users;
}

void findRecipients(UserContext* context, const std::wstring& keyword, std::vector<GroupNode>& groups,
                    std::vector<ShareUserInfo>& users) {
    groups = findGroupsNamed(context, keyword);
    users = findUsersNamed(context, keyword, 0);
}

ResolvedRecipients resolveRecipients(UserContext* context, const std::wstring& text, const std::string& role) {
    ResolvedRecipients out;
    const std::string self = wideToUtf8(context->getUserInfoMgr()->getUserName());
    for (const std::wstring& token : splitRecipientTokens(text)) {
        const std::vector<GroupNode> groups = findGroupsNamed(context, token);
        std::vector<ShareUserInfo> users;
        if (groups.size() < 2) users = findUsersNamed(context, token, 0);
        if (groups.size() + users.size() != 1) {
            out.notFound.push_back(token);
        } else if (!groups.empty()) {
            const bool known = std::any_of(out.groups.begin(), out.groups.end(),
                                           [&](const GroupNode& group) { return group.id == groups[0].id; });
            if (!known) out.groups.push_back(groups[0]);
        } else if (users[0].loginName == self) {
            out.notFound.push_back(token);
        } else {
            users[0].role = role;
            out.users.push_back(users[0]);
        }
    }
    return out;
}

}  // namespace Orvane
