#pragma once
// Rows and tiles of the team-space management window and the file-version dialog, as the
// control factory makes them, each with its record at its defaults; the windows fill them.
#include <array>
#include <cstdint>
#include <string>

#include "foundation/TeamSpaceRecords.h"
#include "foundation/UserRecords.h"
#include "platform/duilib/UIListContainerElement.h"
#include "platform/tomrel/TomrelRecords.h"
#include "ui/toolkit/BaseContainerElement.h"

namespace Orvane {

struct TeamSpaceMemberRowData {
    ShareUserInfo user;
    UIShareUserInfo shownUser;
    int32_t reserved = 0;
    std::wstring text1;
    std::wstring text2;
};

struct FileVersionRowData {
    int64_t reserved1 = -1;
    int64_t reserved2 = -1;
    std::wstring text1;
    int32_t reserved3 = 1;
    std::array<uint8_t, 20> reserved4{};
    std::array<uint8_t, 32> reserved5{};
    std::wstring text2;
    int32_t reserved6 = 2;
    std::string narrow1;
    std::string narrow2;
    int64_t reserved7 = -1;
    int64_t reserved8 = -1;
};

// What a team space's row or tile holds, whichever kit row it is built on.
template <typename Row>
class TeamSpaceRow : public Row {
public:
    UserTeamSpaceNodeInfo& space() { return m_space; }
    int& value() { return m_value; }

private:
    UserTeamSpaceNodeInfo m_space;
    int m_value = 0;
};

class TeamSpaceManageListContainerElement : public TeamSpaceRow<BaseContainerElement> {};

// A team space's tile on the team-spaces page: a plain kit row (its click raises
// "itemclick"), not a BaseContainerElement.
class TeamSpaceTileLayoutListContainerElement
    : public TeamSpaceRow<DuiLib::CListContainerElementUI> {};

class TeamSpaceMemberElement : public BaseContainerElement {
public:
    TeamSpaceMemberRowData& data() { return m_data; }

private:
    TeamSpaceMemberRowData m_data;
};

class TeamSpaceManageTileLayoutListContainerElement : public TeamSpaceMemberElement {};
class TeamSpaceManageListUserContainerElement : public TeamSpaceMemberElement {};

// A row of the versions dialog; it keeps its version and the file's context (userContext).
class FileVersionListContainerElement : public BaseContainerElement {
public:
    FileVersionRowData& data() { return m_data; }
    int& value() { return m_value; }
    VersionRecord& version() { return m_version; }

private:
    FileVersionRowData m_data;
    int m_value = 0;
    VersionRecord m_version;
};

}  // namespace Orvane
