/*
 * Adapts the my-files element to team spaces by giving it another table of control names and
 * replacing its icon and mark steps. The constructor hands the table to the base, and fillMarks
 * finds its control through m_controls.
 */
#include "ui/toolkit/TeamspaceFileElement.h"

#include "foundation/SkinConfMgr.h"

namespace Orvane {

namespace {
// Entries are matched by position, so an empty name holds the place of a control not used here;
// removing one would shift all names after it.
const FileElementControls kTeamspaceControls = {
    L"teamSpace_List_icon",  L"teamSpace_File_nameIcon", L"teamSpace_List_listName",
    L"teamSpace_File_name",  L"teamSpace_List_version",  L"teamSpace_List_size",
    L"teamSpace_List_mtime", L"teamSpace_List_path",     L"teamSpace_List_listOperation",
    L"",                     L"teamSpace_List_isShareLink", L"",
    L"",                     L"",                        L"",
};
// The by-type lookup's kind of a plain folder.
constexpr int kPlainFolder = 0;
}  // namespace

CTeamspaceFileElementUI::CTeamspaceFileElementUI() : CMyFileElementUI(kTeamspaceControls) {}

LPVOID CTeamspaceFileElementUI::GetInterface(LPCTSTR name) {
    // Other names go to the base, so lookups by an inherited name still work.
    if (name != nullptr && std::wstring(name) == L"TeamspaceFileElement") return this;
    return CMyFileElementUI::GetInterface(name);
}

std::wstring CTeamspaceFileElementUI::fallbackIcon(bool tile) const {
    SkinConfMgr* icons = SkinConfMgr::getInstance();
    if (icons == nullptr) return L"";
    return tile ? icons->getLargeIconByType(m_node.type, m_node.name)
                : icons->getIconByType(m_node.type, m_node.name, kPlainFolder);
}

void CTeamspaceFileElementUI::fillMarks() {
    DuiLib::CControlUI* link = control(m_controls.linkMark);
    // Sets the mark both ways, so an element refilled with an unshared file loses the old mark.
    if (link != nullptr) link->SetVisible(hasFlag(FILE_DIR_INFO::kFlagShareLink));
}

}  // namespace Orvane
