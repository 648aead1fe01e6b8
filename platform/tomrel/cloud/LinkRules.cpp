#include "platform/tomrel/cloud/LinkRules.h"

#include <cstring>

#include "platform/tomrel/cloud/MailOutbox.h"

namespace tomrel::cloud {
namespace {

constexpr int64_t kFileTimeOfUnixEpoch = 116444736000000000LL;
constexpr int64_t kFileTimePerMs = 10000;

bool isAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool allOf(const std::string& text, bool (*accepted)(char)) {
    for (char c : text) {
        if (!accepted(c)) {
            return false;
        }
    }
    return true;
}

bool isGeneratedCodeChar(char c) {
    return isAsciiAlnum(c) || (c != '\0' && std::strchr("-+.!@#$^&*", c) != nullptr);
}

std::string trimmed(const std::string& text) {
    const char* const kBlanks = " \t\r\n\f\v";
    size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) {
        return std::string();
    }
    size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

}  // namespace

bool isLinkRole(const std::string& role, bool forFile) {
    if (role == "previewer" || role == "viewer") {
        return true;
    }
    return !forFile && (role == "uploader" || role == "uploadAndView");
}

bool isValidAccessCode(const std::string& code) {
    if (code.empty()) {
        return true;
    }
    if (code.size() >= kMinTypedCodeLength && code.size() <= kMaxTypedCodeLength &&
        allOf(code, isAsciiAlnum)) {
        return true;
    }
    return code.size() == kGeneratedCodeLength && allOf(code, isGeneratedCodeChar);
}

bool singleMailAddress(const std::vector<std::string>& emails, std::string& address) {
    std::vector<std::string> given;
    for (const std::string& email : emails) {
        std::string text = trimmed(email);
        if (!text.empty()) {
            given.push_back(text);
        }
    }
    if (given.size() != 1) {
        return false;
    }
    std::string text = given.front();
    if (!text.empty() && text.back() == ';') {
        text.pop_back();  // the dialog lets one trailing separator through
    }
    if (!isValidMailAddress(text)) {
        return false;
    }
    address = text;
    return true;
}

bool normaliseValidity(int64_t& effectiveAt, int64_t& expireAt, int64_t now) {
    if (effectiveAt < -1 || expireAt < -1) {
        return false;
    }
    effectiveAt = effectiveAt == -1 ? 0 : effectiveAt;
    expireAt = expireAt == -1 ? 0 : expireAt;
    if (expireAt != 0 && effectiveAt > expireAt) {
        return false;
    }
    return expireAt == 0 || expireAt > now;
}

std::string linkAddress(const std::string& serverAddress, const std::string& code) {
    size_t api = serverAddress.find("/api");
    return serverAddress.substr(0, api) + "/p/" + code;
}

std::string linkCodeOf(const std::string& address) {
    size_t at = address.find("/p/");
    return at == std::string::npos ? std::string() : address.substr(at + 3);
}

int64_t fileTimeOfMs(int64_t ms) { return kFileTimeOfUnixEpoch + ms * kFileTimePerMs; }

}  // namespace tomrel::cloud
