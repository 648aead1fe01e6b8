/*
 * Turns a message into what its row shows. The kind selects a pair of text keys in kKinds, compose
 * puts the sender, node, space, role or announcement title into the translated sentence, and fill
 * writes the result to the named controls of the item. compose builds the markup and the plain
 * tooltip in one pass, so both carry the same words. fill reads the stored message, so setMessage
 * has to run before it, and again with a new fill when the message changes. Controls that the item
 * XML lacks are skipped.
 */
#include "ui/toolkit/MsgFrameElement.h"

#include <iterator>
#include <vector>

#include "foundation/LangText.h"
#include "foundation/StrUtil.h"
#include "foundation/TimeText.h"
#include "platform/duilib/UILabel.h"
#include "platform/duilib/UIServices.h"
#include "ui/toolkit/UIDefaultStrings.h"

namespace Orvane {

namespace {

constexpr int kTitleFont = 13;
constexpr int kTextFont = 12;
constexpr const wchar_t* kNameColor = L"#2E90E5";

struct KindTexts {
    const wchar_t* title;
    const wchar_t* sentence;        // for a file, or for every node type
    const wchar_t* folderSentence;  // for a folder, when it differs
};

// By message kind 1..12.
const KindTexts kKinds[] = {
    {L"msgFrame_share", L"user_msg_share_file", L"user_msg_share_folder"},
    {L"msgFrame_share", L"user_msg_cancel_share_file", L"user_msg_cancel_share_folder"},
    {L"msgFrame_team", L"user_msg_teamspace_upload", nullptr},
    {L"msgFrame_team", L"user_msg_join_teamspace", nullptr},
    {L"msgFrame_team", L"user_msg_remove_from_teamspace", nullptr},
    {L"msgFrame_team", L"user_msg_quit_teamspace", nullptr},
    {L"msgFrame_group", L"user_msg_join_group", nullptr},
    {L"msgFrame_group", L"user_msg_remove_from_group", nullptr},
    {L"msgFrame_group", L"user_msg_quit_group", nullptr},
    {L"msgFrame_team", L"user_msg_teamspace_role_update", nullptr},
    {L"msgFrame_group", L"user_msg_group_role_update", nullptr},
    {L"msgframe_system_msg", L"user_msg_system_announcement", nullptr},
};

// The order of the table matters: a group search stops after the first two entries, so "admin" and
// "manager" must stay in front. "editor" gives teamSpace_editor for a team space but
// comment_commonuser for a group. A role name that is not found gets the fallback of its side.
std::wstring roleKey(const std::string& role, bool groupRole) {
    static const std::pair<const char*, const wchar_t*> kRoles[] = {
        {"admin", L"teamSpace_auther"},     {"manager", L"teamSpace_manager"},   {"editor", L"teamSpace_editor"},
        {"viewer", L"teamSpace_viewer"},    {"previewer", L"teamSpace_previewer"}, {"uploader", L"teamSpace_uploader"},
    };
    // A group knows owners and managers; everyone else is a member.
    const size_t known = groupRole ? 2 : std::size(kRoles);
    for (size_t i = 0; i < known; ++i) {
        if (role == kRoles[i].first) return kRoles[i].second;
    }
    return groupRole ? L"comment_commonuser" : L"teamSpace_uploaderandviewer";
}

// The texts that fill the sentence's "%s" places, in order.
std::vector<std::wstring> argumentsOf(const MsgItemData& message, LangText& texts) {
    const std::wstring sender = utf8ToWide(message.senderName);
    const std::wstring node = utf8ToWide(message.nodeName);
    const std::wstring space = utf8ToWide(message.teamSpaceName);
    // The order in each list must match the order of the "%s" places in that kind's sentence, and
    // a translation cannot swap them. Kind 3, for example, fills sender, file and space in turn.
    // For kinds 10 and 11 the last argument is itself a translated text, looked up by the role's
    // key.
    switch (message.kind) {
    case 1:
    case 2: return {sender, node};
    case 3: return {sender, node, space};
    case 10:
    case 11: return {sender, space, texts.getMsgDescFormat(roleKey(message.detail.roleName, message.kind == 11))};
    case 12: return {utf8ToWide(message.detail.title)};
    default: return {sender, space};
    }
}

// Only the text is escaped, never the tags around it, so braces in a name cannot open or close
// formatting. The text "a" in font 12 and the name colour becomes "{f 12}{c #2E90E5}a{/c}{/f}".
std::wstring piece(int font, const wchar_t* color, const std::wstring& text) {
    return L"{f " + std::to_wstring(font) + L"}{c " + color + L"}" +
           DuiLib::CTextMetrics::EscapeMarkup(text.c_str()).GetData() + L"{/c}{/f}";
}

}  // namespace

LPVOID MsgFrameListContainerElement::GetInterface(LPCTSTR name) {
    // The null test comes first because a std::wstring must not be built from a null pointer.
    if (name != nullptr && std::wstring(name) == L"MsgFrameListContainerElement") return this;
    return CShadeListContainerElement::GetInterface(name);
}

MsgItemText MsgFrameListContainerElement::compose(const MsgItemData& message, LangText& texts) {
    // The kind is used as an index below, so anything outside 1 to 12, including the default 0,
    // ends here with empty markup and an empty tooltip.
    if (message.kind < 1 || message.kind > 12) return {};
    const KindTexts& kind = kKinds[message.kind - 1];
    // A folder falls back to the general sentence when its kind has no folder text: an upload of a
    // folder (kind 3) still uses user_msg_teamspace_upload.
    const bool folder = message.detail.nodeType == 0 && kind.folderSentence != nullptr;
    const std::wstring title = texts.getMsgTitle(kind.title);
    const std::wstring format = texts.getMsgDescFormat(folder ? kind.folderSentence : kind.sentence);
    const std::vector<std::wstring> arguments = argumentsOf(message, texts);

    MsgItemText out;
    out.markup = piece(kTitleFont, kDefaultTextColor, title + L": ");
    out.tooltip = title + L": ";
    size_t next = 0;
    size_t from = 0;
    // The sentence in the default colour, each name in the name colour; "%%" is a "%".
    std::wstring literal;
    // Plain characters are gathered and written as one piece. This must run before each name and
    // once after the loop, or text would land behind the name it precedes or be lost at the end.
    auto flushLiteral = [&] {
        if (literal.empty()) return;
        out.markup += piece(kTextFont, kDefaultTextColor, literal);
        out.tooltip += literal;
        literal.clear();
    };
    // With "%s shared %s" and the arguments Ann and a.txt, the pieces are Ann, " shared " and
    // a.txt. A "%" at the end or before any other character is kept as it stands. Inserted names
    // are not scanned again, so a file called "%s" stays that text.
    while (from < format.size()) {
        if (format[from] == L'%' && from + 1 < format.size() && format[from + 1] == L'%') {
            literal += L'%';
            from += 2;
        } else if (format[from] == L'%' && from + 1 < format.size() && format[from + 1] == L's') {
            flushLiteral();
            // A sentence with more "%s" places than arguments gets empty names for the surplus.
            const std::wstring name = next < arguments.size() ? arguments[next] : L"";
            ++next;
            out.markup += piece(kTextFont, kNameColor, name);
            out.tooltip += name;
            from += 2;
        } else {
            literal += format[from++];
        }
    }
    flushLiteral();
    return out;
}

std::wstring MsgFrameListContainerElement::iconImage(const MsgItemData& message) {
    const wchar_t* file = message.kind == MsgItemData::kSystemAnnouncement
                              ? L"file='..\\Image\\ic_top_sys_messege_notice.png'"
                              : L"file='..\\Image\\ic_top_sys_messege_new.png'";
    // The numbers are left, top, right and bottom: two 20 by 20 pictures lie in one image, the
    // second starting at height 30.
    const wchar_t* source = message.state == MsgItemData::kRead ? L" source='0,30,20,50'" : L" source='0,0,20,20'";
    return std::wstring(file) + source;
}

void MsgFrameListContainerElement::fill(LangText& texts) {
    if (DuiLib::CControlUI* icon = control(L"msgFrame_icon")) {
        icon->SetBkImage(iconImage(m_message).c_str());
        // The tag holds this row's address, which is valid only as long as the row exists.
        icon->SetTag(reinterpret_cast<UINT_PTR>(this));
    }
    const MsgItemText text = compose(m_message, texts);
    if (DuiLib::CControlUI* info = control(L"msgFrame_info")) {
        auto* label = static_cast<DuiLib::CLabelUI*>(info->GetInterface(L"Label"));
        // Without this switch the label would show the braces of the markup as text.
        if (label != nullptr) label->SetShowHtml(true);
        info->SetText(text.markup.c_str());
    }
    if (DuiLib::CControlUI* tooltip = control(L"msgFrame_tooltip")) tooltip->SetToolTip(text.tooltip.c_str());
    if (DuiLib::CControlUI* time = control(L"msgFrame_time")) {
        const std::wstring when = formatTimeText(TimeText::kUnixSeconds, m_message.time, texts.getLanguage());
        time->SetText(when.c_str());
        time->SetToolTip(when.c_str());
    }
    // Each button is set both ways, so a row filled again with another kind loses the old buttons.
    // Kind 1 shows all three, kind 2 only delete, and kind 12 only view.
    const struct {
        const wchar_t* name;
        bool shown;
    } buttons[] = {{L"msgFrame_view", hasView(m_message.kind)},
                   {L"msgFrame_more", hasMore(m_message.kind)},
                   {L"msgFrame_delete", hasDelete(m_message.kind)}};
    for (const auto& b : buttons) {
        if (DuiLib::CControlUI* found = control(b.name)) found->SetVisible(b.shown);
    }
}

}  // namespace Orvane
