#include "foundation/FileRecords.h"
#include "foundation/PageRecords.h"
#include "foundation/ShareRecords.h"
#include "foundation/TeamSpaceRecords.h"
#include "foundation/TransferRecords.h"
#include "foundation/UserRecords.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/StrUtil.h"

namespace {

// A record as rows of (field name, value text), in declaration order. Lists add a
// "name.size" row and one row per element; nested records prefix their rows.
using Rows = std::vector<std::pair<std::string, std::string>>;

// Every field of each record, in declaration order, handed to a visitor.
template <class V> void fields(V& v, FILE_DIR_INFO& r) {
    v("id", r.id);
    v("parentId", r.parentId);
    v("name", r.name);
    v("type", r.type);
    v("size", r.size);
    v("mtime", r.mtime);
    v("ctime", r.ctime);
    v("version", r.version);
    v("reserved1", r.reserved1);
    v("extraInt", r.extraInt);
    v("reserved2", r.reserved2);
    v("reserved3", r.reserved3);
    v("flags", r.flags);
    v("extraInt64", r.extraInt64);
    v("reserved4", r.reserved4);
    v("extraType", r.extraType);
}

template <class V> void fields(V& v, UIFileNode& r) {
    v("fileData", r.fileData);
    v("userContext", r.userContext);
}

template <class V> void fields(V& v, MyShareItemData& r) {
    v("id", r.id);
    v("parentId", r.parentId);
    v("size", r.size);
    v("linkCount", r.linkCount);
    v("type", r.type);
    v("name", r.name);
    v("path", r.path);
    v("extraType", r.extraType);
}

template <class V> void fields(V& v, OrderParam& r) {
    v("field", r.field);
    v("direction", r.direction);
}

template <class V> void fields(V& v, PageParam& r) {
    v("offset", r.offset);
    v("limit", r.limit);
    v("orders", r.orders);
    v("reserved1", r.reserved1);
    v("reserved2", r.reserved2);
}

template <class V> void fields(V& v, ShareLinkNode& r) {
    v("emails", r.emails);
    v("linkCode", r.linkCode);
    v("reserved1", r.reserved1);
    v("url", r.url);
    v("plainAccessCode", r.plainAccessCode);
    v("accessCodeMode", r.accessCodeMode);
    v("effectiveAt", r.effectiveAt);
    v("expireAt", r.expireAt);
    v("createdAt", r.createdAt);
    v("reserved2", r.reserved2);
    v("role", r.role);
    v("reserved3", r.reserved3);
}

template <class V> void fields(V& v, ShareLinkNodeEx& r) {
    v("emails", r.emails);
    v("plainAccessCode", r.plainAccessCode);
    v("effectiveAt", r.effectiveAt);
    v("expireAt", r.expireAt);
    v("role", r.role);
    v("accessCodeMode", r.accessCodeMode);
}

template <class V> void fields(V& v, ShareNode& r) {
    v("nodeId", r.nodeId);
    v("nodeType", r.nodeType);
    v("ownerId", r.ownerId);
    v("ownerName", r.ownerName);
    v("sharedUserId", r.sharedUserId);
    v("sharedUserType", r.sharedUserType);
    v("sharedUserName", r.sharedUserName);
    v("sharedUserLoginName", r.sharedUserLoginName);
    v("sharedDepartment", r.sharedDepartment);
    v("reserved1", r.reserved1);
    v("nodeName", r.nodeName);
    v("reserved2", r.reserved2);
    v("reserved3", r.reserved3);
    v("nodeExtraInt", r.nodeExtraInt);
    v("nodeExtraInt64", r.nodeExtraInt64);
    v("roleName", r.roleName);
}

template <class V> void fields(V& v, ShareNodeEx& r) {
    v("id", r.id);
    v("name", r.name);
    v("type", r.type);
    v("extraInfo", r.extraInfo);
    v("role", r.role);
}

template <class V> void fields(V& v, ServerSysConfig& r) {
    v("reserved1", r.reserved1);
    v("accessCodeGenerated", r.accessCodeGenerated);
    v("reserved2", r.reserved2);
    v("reserved3", r.reserved3);
    v("reserved4", r.reserved4);
}

template <class V> void fields(V& v, LinkMailParam& r) {
    v("message", r.message);
    v("fileName", r.fileName);
    v("sender", r.sender);
    v("reserved1", r.reserved1);
    v("reserved2", r.reserved2);
    v("plainAccessCode", r.plainAccessCode);
    v("effectiveAt", r.effectiveAt);
    v("expireAt", r.expireAt);
    v("linkUrl", r.linkUrl);
}

template <class V> void fields(V& v, MailMsgInfo& r) {
    v("userId", r.userId);
    v("type", r.type);
    v("reserved1", r.reserved1);
    v("nodeId", r.nodeId);
    v("reserved2", r.reserved2);
    v("message", r.message);
}

template <class V> void fields(V& v, TeamSpacesNode& r) {
    v("id", r.id);
    v("name", r.name);
    v("description", r.description);
    v("memberCount", r.memberCount);
    v("reserved1", r.reserved1);
    v("ownerName", r.ownerName);
    v("reserved2", r.reserved2);
    v("reserved3", r.reserved3);
    v("reserved4", r.reserved4);
    v("reserved5", r.reserved5);
    v("reserved6", r.reserved6);
}

template <class V> void fields(V& v, TeamSpaceMemberNodeInfo& r) {
    v("id", r.id);
    v("reserved1", r.reserved1);
}

template <class V> void fields(V& v, UserTeamSpaceNodeInfo& r) {
    v("id", r.id);
    v("teamId", r.teamId);
    v("teamRole", r.teamRole);
    v("role", r.role);
    v("teamSpace", r.teamSpace);
    v("member", r.member);
}

template <class V> void fields(V& v, st_AsyncTransCompleteNode& r) {
    v("group", r.group);
    v("source", r.source);
    v("parent", r.parent);
    v("name", r.name);
    v("type", r.type);
    v("fileType", r.fileType);
    v("userId", r.userId);
    v("userType", r.userType);
    v("userName", r.userName);
    v("size", r.size);
    v("completeTime", r.completeTime);
}

template <class V> void fields(V& v, ShareUserInfo& r) {
    v("departmentPath", r.departmentPath);
    v("reserved1", r.reserved1);
    v("id", r.id);
    v("loginName", r.loginName);
    v("name", r.name);
    v("email", r.email);
    v("extraInfo", r.extraInfo);
    v("reserved2", r.reserved2);
    v("reserved3", r.reserved3);
    v("reserved4", r.reserved4);
    v("reserved5", r.reserved5);
    v("role", r.role);
}

template <class V> void fields(V& v, GroupNode& r) {
    v("id", r.id);
    v("name", r.name);
    v("description", r.description);
    v("reserved1", r.reserved1);
    v("reserved2", r.reserved2);
    v("reserved3", r.reserved3);
}

template <class V> void fields(V& v, UIShareUserInfo& r) {
    v("id", r.id);
    v("name", r.name);
    v("description", r.description);
    v("reserved1", r.reserved1);
    v("reserved2", r.reserved2);
    v("reserved3", r.reserved3);
    v("role", r.role);
}

template <class V> void fields(V& v, LoginUserInfo& r) {
    v("userId", r.userId);
    v("loginName", r.loginName);
    v("displayName", r.displayName);
    v("email", r.email);
    v("department", r.department);
}

// Renders every field as text.
struct Describer {
    Rows rows;
    std::string prefix;

    template <class T>
    std::enable_if_t<std::is_arithmetic_v<T>> operator()(const std::string& name, T& value) {
        add(name, std::to_string(+value));
    }
    void operator()(const std::string& name, std::string& value) { add(name, value); }
    void operator()(const std::string& name, std::wstring& value) {
        add(name, wideToUtf8(value));
    }
    void operator()(const std::string& name, UserContext*& value) {
        add(name, std::to_string(reinterpret_cast<uintptr_t>(value)));
    }
    template <class T, size_t N> void operator()(const std::string& name, std::array<T, N>& items) {
        elements(name, items);
    }
    template <class T> void operator()(const std::string& name, std::vector<T>& items) {
        add(name + ".size", std::to_string(items.size()));
        elements(name, items);
    }
    template <class T> void operator()(const std::string& name, std::list<T>& items) {
        add(name + ".size", std::to_string(items.size()));
        elements(name, items);
    }
    template <class R>
    auto operator()(const std::string& name, R& record) -> decltype(fields(*this, record)) {
        const std::string outer = prefix;
        prefix += name + ".";
        fields(*this, record);
        prefix = outer;
    }

    template <class C> void elements(const std::string& name, C& items) {
        size_t index = 0;
        for (auto& item : items) (*this)(name + "[" + std::to_string(index++) + "]", item);
    }
    void add(const std::string& name, std::string value) {
        rows.emplace_back(prefix + name, std::move(value));
    }
};

// Gives every field a value that differs from its default; lists get two elements.
struct Filler {
    int next = 1;

    void operator()(const std::string&, bool& value) { value = !value; }
    template <class T>
    std::enable_if_t<std::is_arithmetic_v<T>> operator()(const std::string&, T& value) {
        value = static_cast<T>(value + 1 + next++ % 50);
    }
    void operator()(const std::string&, std::string& value) {
        value = "t\xc3\xa9xt " + std::to_string(next++);
    }
    void operator()(const std::string&, std::wstring& value) {
        value = L"w\u00efde " + std::to_wstring(next++);
    }
    void operator()(const std::string&, UserContext*& value) {
        static int somewhere;
        value = reinterpret_cast<UserContext*>(&somewhere);
    }
    template <class T, size_t N> void operator()(const std::string& name, std::array<T, N>& items) {
        for (auto& item : items) (*this)(name, item);
    }
    template <class T> void operator()(const std::string& name, std::vector<T>& items) {
        items.resize(2);
        for (auto& item : items) (*this)(name, item);
    }
    template <class T> void operator()(const std::string& name, std::list<T>& items) {
        items.resize(2);
        for (auto& item : items) (*this)(name, item);
    }
    template <class R>
    auto operator()(const std::string&, R& record) -> decltype(fields(*this, record)) {
        fields(*this, record);
    }
};

template <class R> Rows describe(R& record) {
    Describer describer;
    fields(describer, record);
    return describer.rows;
}

template <class R> R filled() {
    R record;
    Filler filler;
    fields(filler, record);
    return record;
}

Rows prefixed(const std::string& prefix, Rows rows) {
    for (auto& row : rows) row.first = prefix + row.first;
    return rows;
}

Rows joined(Rows head, const Rows& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

template <class R> void expectDefaults(const Rows& expected) {
    R record;
    EXPECT_EQ(describe(record), expected);
}

const Rows kFileDirInfoDefaults = {
    {"id", "-1"},        {"parentId", "-1"}, {"name", ""},      {"type", "1"},
    {"size", "0"},       {"mtime", "0"},     {"ctime", "0"},    {"version", "0"},
    {"reserved1", ""},   {"extraInt", "2"},  {"reserved2", ""}, {"reserved3", ""},
    {"flags", "0"},      {"extraInt64", "0"}, {"reserved4", ""}, {"extraType", ""},
};

const Rows kTeamSpacesNodeDefaults = {
    {"id", "0"},           {"name", ""},          {"description", ""},
    {"memberCount", "0"},  {"reserved1[0]", "0"}, {"reserved1[1]", "0"},
    {"ownerName", ""},     {"reserved2", "0"},    {"reserved3", "-1"},
    {"reserved4[0]", "0"}, {"reserved4[1]", "0"}, {"reserved5", ""},
    {"reserved6", "-1"},
};

const Rows kTeamSpaceMemberDefaults = {
    {"id", "0"},           {"reserved1[0]", ""}, {"reserved1[1]", ""},
    {"reserved1[2]", ""},  {"reserved1[3]", ""},
};

TEST(RecordDefaults, FileRecords) {
    expectDefaults<FILE_DIR_INFO>(kFileDirInfoDefaults);
    expectDefaults<UIFileNode>(
        joined(prefixed("fileData.", kFileDirInfoDefaults), {{"userContext", "0"}}));
    expectDefaults<MyShareItemData>({
        {"id", "-1"}, {"parentId", "-1"}, {"size", "0"}, {"linkCount", "0"},
        {"type", "-1"}, {"name", ""}, {"path", ""}, {"extraType", ""},
    });
}

TEST(RecordDefaults, PageRecords) {
    expectDefaults<OrderParam>({{"field", "name"}, {"direction", "ASC"}});
    expectDefaults<PageParam>({
        {"offset", "0"}, {"limit", "100"}, {"orders.size", "0"},
        {"reserved1.size", "0"}, {"reserved2", "1"},
    });
}

TEST(RecordDefaults, ShareLinkRecords) {
    expectDefaults<ShareLinkNode>({
        {"emails.size", "0"},  {"linkCode", ""},       {"reserved1[0]", "0"},
        {"reserved1[1]", "0"}, {"url", ""},            {"plainAccessCode", ""},
        {"accessCodeMode", ""}, {"effectiveAt", "0"},  {"expireAt", "0"},
        {"createdAt", "0"},    {"reserved2[0]", "0"},  {"reserved2[1]", "0"},
        {"reserved2[2]", "0"}, {"role", ""},           {"reserved3", ""},
    });
    expectDefaults<ShareLinkNodeEx>({
        {"emails.size", "0"}, {"plainAccessCode", ""}, {"effectiveAt", "0"},
        {"expireAt", "0"},    {"role", ""},            {"accessCodeMode", ""},
    });
    expectDefaults<ServerSysConfig>({
        {"reserved1", "0"}, {"accessCodeGenerated", "0"}, {"reserved2", "0"},
        {"reserved3", ""},  {"reserved4", ""},
    });
    expectDefaults<LinkMailParam>({
        {"message", ""},        {"fileName", ""},        {"sender", ""},
        {"reserved1", "0"},     {"reserved2[0]", "-1"},  {"reserved2[1]", "-1"},
        {"reserved2[2]", "-1"}, {"reserved2[3]", "-1"},  {"plainAccessCode", ""},
        {"effectiveAt", "0"},   {"expireAt", "0"},       {"linkUrl", ""},
    });
    expectDefaults<MailMsgInfo>({
        {"userId", "0"}, {"type", ""}, {"reserved1", "0"},
        {"nodeId", "0"}, {"reserved2", ""}, {"message", ""},
    });
}

TEST(RecordDefaults, ShareMemberRecords) {
    expectDefaults<ShareNode>({
        {"nodeId", "0"},           {"nodeType", "0"},         {"ownerId", "0"},
        {"ownerName", ""},         {"sharedUserId", "0"},     {"sharedUserType", ""},
        {"sharedUserName", ""},    {"sharedUserLoginName", ""}, {"sharedDepartment", ""},
        {"reserved1", "0"},        {"nodeName", ""},          {"reserved2[0]", "0"},
        {"reserved2[1]", "0"},     {"reserved3", ""},         {"nodeExtraInt", "0"},
        {"nodeExtraInt64", "0"},   {"roleName", ""},
    });
    expectDefaults<ShareNodeEx>({
        {"id", "0"}, {"name", ""}, {"type", "user"}, {"extraInfo", ""}, {"role", ""},
    });
}

TEST(RecordDefaults, UserRecords) {
    expectDefaults<ShareUserInfo>({
        {"departmentPath", ""}, {"reserved1[0]", ""}, {"reserved1[1]", ""},
        {"id", "0"},            {"loginName", ""},    {"name", ""},
        {"email", ""},          {"extraInfo", ""},    {"reserved2[0]", "0"},
        {"reserved2[1]", "0"},  {"reserved2[2]", "0"}, {"reserved3", ""},
        {"reserved4", "0"},     {"reserved5", "0"},   {"role", "viewer"},
    });
    EXPECT_EQ(ShareUserInfo().roleName(), "viewer");
    expectDefaults<GroupNode>({
        {"id", "0"},           {"name", ""},          {"description", ""},
        {"reserved1[0]", "0"}, {"reserved1[1]", "0"}, {"reserved1[2]", "0"},
        {"reserved2[0]", "0"}, {"reserved2[1]", "0"}, {"reserved2[2]", "0"},
        {"reserved2[3]", "0"}, {"reserved3[0]", ""},  {"reserved3[1]", ""},
        {"reserved3[2]", ""},
    });
    expectDefaults<UIShareUserInfo>({
        {"id", "0"},           {"name", ""},          {"description", ""},
        {"reserved1[0]", "0"}, {"reserved1[1]", "0"}, {"reserved1[2]", "0"},
        {"reserved2[0]", "0"}, {"reserved2[1]", "0"}, {"reserved2[2]", "0"},
        {"reserved2[3]", "0"}, {"reserved3[0]", ""},  {"reserved3[1]", ""},
        {"reserved3[2]", ""},  {"role", "viewer"},
    });
    expectDefaults<LoginUserInfo>({
        {"userId", "0"}, {"loginName", ""}, {"displayName", ""},
        {"email", ""},   {"department", ""},
    });
}

TEST(RecordDefaults, TeamSpaceRecords) {
    expectDefaults<TeamSpacesNode>(kTeamSpacesNodeDefaults);
    expectDefaults<TeamSpaceMemberNodeInfo>(kTeamSpaceMemberDefaults);
    expectDefaults<UserTeamSpaceNodeInfo>(joined(
        joined({{"id", "0"}, {"teamId", "0"}, {"teamRole", ""}, {"role", ""}},
               prefixed("teamSpace.", kTeamSpacesNodeDefaults)),
        prefixed("member.", kTeamSpaceMemberDefaults)));
}

TEST(RecordDefaults, TransferRecords) {
    expectDefaults<st_AsyncTransCompleteNode>({
        {"group", ""},    {"source", ""},   {"parent", ""},       {"name", ""},
        {"type", "0"},    {"fileType", "0"}, {"userId", "-1"},    {"userType", "0"},
        {"userName", ""}, {"size", "0"},    {"completeTime", "0"},
    });
}

TEST(RecordSetters, ShareNodeExSetsNameTypeAndRole) {
    ShareNodeEx member;
    member.setName("anna.k");
    member.setType("group");
    member.setRole("editor");
    EXPECT_EQ(member.name, "anna.k");
    EXPECT_EQ(member.type, "group");
    EXPECT_EQ(member.role, "editor");
}

template <class R> class RecordCopy : public ::testing::Test {};

using AllRecords = ::testing::Types<
    FILE_DIR_INFO, UIFileNode, MyShareItemData, OrderParam, PageParam, ShareLinkNode,
    ShareLinkNodeEx, ShareNode, ShareNodeEx, ServerSysConfig, LinkMailParam, MailMsgInfo,
    TeamSpacesNode, TeamSpaceMemberNodeInfo, UserTeamSpaceNodeInfo, st_AsyncTransCompleteNode,
    ShareUserInfo, GroupNode, UIShareUserInfo, LoginUserInfo>;
TYPED_TEST_SUITE(RecordCopy, AllRecords);

// The sample must differ from a default record in every field, or the copy checks below
// would pass for a field that is never copied.
TYPED_TEST(RecordCopy, SampleDiffersFromDefaultEverywhere) {
    TypeParam sample = filled<TypeParam>();
    TypeParam fresh;
    const Rows sampleRows = describe(sample);
    const Rows defaultRows = describe(fresh);
    for (const auto& row : defaultRows) {
        bool found = false;
        for (const auto& other : sampleRows) found = found || other == row;
        EXPECT_FALSE(found) << row.first << " keeps its default " << row.second;
    }
}

TYPED_TEST(RecordCopy, CopyAndAssignmentCarryEveryField) {
    TypeParam original = filled<TypeParam>();
    const Rows expected = describe(original);

    TypeParam copied(original);
    EXPECT_EQ(describe(copied), expected);

    TypeParam assigned;
    assigned = original;
    EXPECT_EQ(describe(assigned), expected);
    EXPECT_EQ(describe(original), expected);
}

TYPED_TEST(RecordCopy, SelfAssignmentKeepsTheRecord) {
    TypeParam record = filled<TypeParam>();
    const Rows before = describe(record);
    const TypeParam& alias = record;
    record = alias;
    EXPECT_EQ(describe(record), before);
}

TEST(RecordCopy, CopiesOwnTheirLists) {
    ShareLinkNode link;
    link.emails = {"a@example.org", "b@example.org"};
    ShareLinkNode linkCopy = link;
    link.emails[0] = "changed@example.org";
    link.emails.push_back("c@example.org");
    EXPECT_EQ(linkCopy.emails, (std::vector<std::string>{"a@example.org", "b@example.org"}));

    ShareLinkNodeEx request;
    request.emails = {"a@example.org"};
    ShareLinkNodeEx requestCopy;
    requestCopy = request;
    request.emails.clear();
    EXPECT_EQ(requestCopy.emails, std::vector<std::string>{"a@example.org"});

    PageParam page;
    page.orders.push_back(OrderParam{"modifiedAt", "desc"});
    PageParam pageCopy = page;
    page.orders.front().field = "size";
    page.orders.push_back(OrderParam());
    ASSERT_EQ(pageCopy.orders.size(), 1u);
    EXPECT_EQ(pageCopy.orders.front().field, "modifiedAt");
    EXPECT_EQ(pageCopy.orders.front().direction, "desc");
}

}  // namespace
