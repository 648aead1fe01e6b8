/*
 * Checks how a message row turns a message into a sentence, once as marked-up text for the label
 * and once as plain text for the tooltip, and how it sets up its controls. The first tests call
 * the composing function directly with a kind, a node type and a role. The last one builds a row
 * from its skin file, gives it a message, fills it and then reads the controls back. Stripping the
 * markup must always yield exactly the tooltip, which ties the two forms of the sentence together.
 */
#include "foundation/LangText.h"
#include "platform/duilib/UILabel.h"
#include "platform/duilib/UIServices.h"
#include "ui/toolkit/tests/ItemElementFixture.h"

namespace Orvane::testing {
namespace {

class MsgFrameElementTest : public ItemElementTest {
protected:
    // Fills in every name whatever the kind, so a sentence that picks up a name it should not use
    // fails the comparison.
    static MsgItemData message(int kind) {
        MsgItemData m;
        m.kind = kind;
        m.senderName = "Ada";
        m.nodeName = "plan.xlsx";
        m.teamSpaceName = "Ops";
        m.detail.title = "Maintenance tonight";
        return m;
    }
    LangText texts_{LangText::English};
};

TEST_F(MsgFrameElementTest, EachKindReadsItsTitleAndSentenceWithTheNamesInPlace) {
    // For kind 1, node type 1 reads "file" and 0 reads "folder". Kinds 10 and 11 treat roles
    // differently: an unknown role becomes "uploader and viewer" in a team space, while in a group
    // "editor" falls back to "member". Kind 13 has no sentence and gives an empty text.
    const struct {
        int kind;
        int nodeType;
        const char* role;
        const wchar_t* tooltip;
    } cases[] = {
        {1, 1, "", L"Share: Ada shared the file plan.xlsx with you."},
        {1, 0, "", L"Share: Ada shared the folder plan.xlsx with you."},
        {2, 1, "", L"Share: Ada stopped sharing the file plan.xlsx with you."},
        {3, 1, "", L"Team space: Ada uploaded plan.xlsx to the team space Ops."},
        {4, 1, "", L"Team space: Ada added you to the team space Ops."},
        {6, 1, "", L"Team space: Ada left the team space Ops."},
        {8, 1, "", L"Group: Ada removed you from the group Ops."},
        {10, 1, "editor", L"Team space: Ada changed your role in the team space Ops to editor."},
        {10, 1, "odd", L"Team space: Ada changed your role in the team space Ops to uploader and viewer."},
        {11, 1, "member", L"Group: Ada changed your role in the group Ops to member."},
        {11, 1, "editor", L"Group: Ada changed your role in the group Ops to member."},
        {11, 1, "manager", L"Group: Ada changed your role in the group Ops to manager."},
        {12, 1, "", L"System message: Maintenance tonight"},
        {13, 1, "", L""},
    };
    for (const auto& c : cases) {
        MsgItemData m = message(c.kind);
        m.detail.nodeType = c.nodeType;
        m.detail.roleName = c.role;
        const MsgItemText text = MsgFrameListContainerElement::compose(m, texts_);
        EXPECT_EQ(text.tooltip, c.tooltip) << c.kind;
        EXPECT_EQ(std::wstring(DuiLib::CTextMetrics::StripMarkup(text.markup.c_str()).GetData()), c.tooltip) << c.kind;
    }
}

TEST_F(MsgFrameElementTest, NamesFromTheCloudCannotInjectMarkup) {
    MsgItemData m = message(3);
    m.senderName = "{c #FFFF0000}{b}Eve";
    m.nodeName = "a{/f}b";
    const MsgItemText text = MsgFrameListContainerElement::compose(m, texts_);
    EXPECT_EQ(text.tooltip, L"Team space: {c #FFFF0000}{b}Eve uploaded a{/f}b to the team space Ops.");
    EXPECT_EQ(std::wstring(DuiLib::CTextMetrics::StripMarkup(text.markup.c_str()).GetData()), text.tooltip);
    // An opening brace from a name is doubled in the markup, so "{b}" becomes "{{b}" and is read
    // as text. The closing brace stays single, and the tooltip keeps the name as it came.
    EXPECT_NE(text.markup.find(L"{{c #FFFF0000}{{b}Eve"), std::wstring::npos);
}

TEST_F(MsgFrameElementTest, TheRowShowsTheButtonsItsKindAllowsAndTheIconOfItsState) {
    // The state picks the part of the icon image: state 1 takes rows 0 to 20 and state 2 takes
    // rows 30 to 50. Kind 12 uses an image of its own.
    const struct {
        int kind, state;
        bool view, more, del;
        const wchar_t* icon;
    } cases[] = {
        {1, 1, true, true, true, L"file='..\\Image\\ic_top_sys_messege_new.png' source='0,0,20,20'"},
        {3, 2, true, true, true, L"file='..\\Image\\ic_top_sys_messege_new.png' source='0,30,20,50'"},
        {4, 1, true, false, true, L"file='..\\Image\\ic_top_sys_messege_new.png' source='0,0,20,20'"},
        {2, 1, false, false, true, L"file='..\\Image\\ic_top_sys_messege_new.png' source='0,0,20,20'"},
        {12, 2, true, false, false, L"file='..\\Image\\ic_top_sys_messege_notice.png' source='0,30,20,50'"},
    };
    for (const auto& c : cases) {
        auto* row = build<MsgFrameListContainerElement>(L"msgShowListItem.xml");
        ASSERT_NE(row, nullptr);
        MsgItemData m = message(c.kind);
        m.state = c.state;
        m.time = 1767225600;
        // The message has to be set before fill, which writes it into the row's controls in the
        // given language.
        row->setMessage(m);
        row->fill(texts_);
        EXPECT_EQ(find(row, L"msgFrame_view")->IsVisible(), c.view) << c.kind;
        EXPECT_EQ(find(row, L"msgFrame_more")->IsVisible(), c.more) << c.kind;
        EXPECT_EQ(find(row, L"msgFrame_delete")->IsVisible(), c.del) << c.kind;
        DuiLib::CControlUI* icon = find(row, L"msgFrame_icon");
        EXPECT_EQ(std::wstring(icon->GetBkImage()), c.icon) << c.kind;
        // The tag holds the row's address, so code that is handed only the icon can get back to
        // the row it belongs to.
        EXPECT_EQ(icon->GetTag(), reinterpret_cast<UINT_PTR>(row));
        auto* info = static_cast<DuiLib::CLabelUI*>(find(row, L"msgFrame_info"));
        // Without HTML display the label would show the markup's braces and codes as plain
        // characters.
        EXPECT_TRUE(info->IsShowHtml());
        EXPECT_EQ(std::wstring(find(row, L"msgFrame_tooltip")->GetToolTip().GetData()),
                  MsgFrameListContainerElement::compose(m, texts_).tooltip);
        DuiLib::CControlUI* time = find(row, L"msgFrame_time");
        EXPECT_FALSE(time->GetText().IsEmpty());
        EXPECT_EQ(time->GetText(), time->GetToolTip());
    }
}

}  // namespace
}  // namespace Orvane::testing
