/*
 * Lists the system roles through the context's manager, compares each with the rights mask and
 * file flag that the cloud functions give for its name, and checks that the list is refused after
 * logout.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "platform/tomrel/NodeControlResMgr.h"
#include "platform/tomrel/cloud/Roles.h"
#include "platform/tomrel/tests/CloudFixture.h"

namespace tomrel::testing {
namespace {

using NodeControlResMgrTest = CloudFixture;

TEST_F(NodeControlResMgrTest, SystemRolesInOrderWithTheirRights) {
    std::vector<SystemRoleNode> roles;
    ASSERT_EQ(0, ctx()->getNodeControlMgr()->listSystemRoles(roles));
    // The masks are sets of bits: uploadAndView, 0x0F, is viewer, 0x07, combined with uploader,
    // 0x0A.
    struct Expected {
        const char* name;
        int rights;
        bool forFiles;
    } expected[] = {
        {"editor", 0x7F, false},   {"previewer", 0x03, true}, {"uploadAndView", 0x0F, false},
        {"uploader", 0x0A, false}, {"viewer", 0x07, true},    {"lister", 0x02, true},
    };
    // Fatal, because the loop indexes expected by positions in roles.
    ASSERT_EQ(std::size(expected), roles.size());
    for (size_t i = 0; i < roles.size(); ++i) {
        EXPECT_EQ(expected[i].name, roles[i].name);
        EXPECT_FALSE(roles[i].description.empty());
        EXPECT_EQ(expected[i].rights, cloud::accessRoleRights(roles[i].name));
        EXPECT_EQ(expected[i].forFiles, cloud::isFileAccessRole(roles[i].name));
    }
    // Unknown names give -1, which has all bits set, so compare with it before testing single
    // rights.
    EXPECT_EQ(-1, cloud::accessRoleRights("owner"));
    EXPECT_FALSE(cloud::isFileAccessRole("uploader"));
}

TEST_F(NodeControlResMgrTest, NothingWithoutSignIn) {
    ctx()->getUserInfoMgr()->logout();
    std::vector<SystemRoleNode> roles;
    EXPECT_EQ(cloud::kInvalidArgument, ctx()->getNodeControlMgr()->listSystemRoles(roles));
    EXPECT_TRUE(roles.empty());
}

}  // namespace
}  // namespace tomrel::testing
