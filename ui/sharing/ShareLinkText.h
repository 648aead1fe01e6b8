#pragma once
// What the link dialogs show and copy of one share link: its address, its rights, code and
// validity as a rich line with a plain tooltip, its copy text, and the order of the links
// of one item. Texts come from the process language. Any thread.
#include <string>

#include "foundation/ShareRecords.h"

namespace Orvane {

// The configured server address cut before its first "/api", then "/p/" and the code.
std::wstring linkAddressOf(const std::wstring& serverAddress, const std::string& linkCode);
// The text after the first "/p/" of an address; empty when there is none.
std::string linkCodeOf(const std::wstring& address);

struct LinkSummary {
    std::wstring rich;   // markup for a rich label
    std::wstring plain;  // the same for a tooltip
};

// The status line of a link: rights, then its code (or the dynamic code), then its
// validity without seconds.
LinkSummary linkSummaryOf(const ShareLinkNode& link, int language);
// "Link: " + address, and the code label + code when the link has a code.
std::wstring linkCopyText(const std::wstring& address, const std::wstring& accessCode, int language);
// True when a goes before b: previewer, viewer, uploader, uploadAndView (unknown roles
// first), the later creation time first within one role.
bool compareShareLinks(const ShareLinkNode& a, const ShareLinkNode& b);

// The link role of the three rights; empty when none is on.
std::string linkRoleOf(bool preview, bool download, bool upload);
struct LinkRights {
    bool known = false;
    bool preview = false;
    bool download = false;
    bool upload = false;
};
LinkRights linkRightsOf(const std::string& role);

// One address as the link's dynamic code needs it.
bool isValidEmail(const std::wstring& text);
// A typed code: digits and ASCII letters only (empty passes).
bool isPlainAccessCode(const std::wstring& code);

}  // namespace Orvane
