#pragma once
// CTeamspaceFileElementUI: the file row, search row and tile of a team space. It fills as
// the my-files element does, with the team space's control names, icons by type and only
// the link mark; its hover buttons are the page's.
#include "ui/toolkit/MyFileElement.h"

namespace Orvane {

class CTeamspaceFileElementUI : public CMyFileElementUI {
public:
    CTeamspaceFileElementUI();
    LPVOID GetInterface(LPCTSTR name) override;

protected:
    std::wstring fallbackIcon(bool tile) const override;
    void fillMarks() override;
};

class TeamspaceListFileElement : public CTeamspaceFileElementUI {};
class TeamspaceTileFileElement : public CTeamspaceFileElementUI {};

}  // namespace Orvane
