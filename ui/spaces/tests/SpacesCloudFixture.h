#pragma once
// The embedded cloud with the signed-in account's file tree (FileTreeFixture) and the
// shipped install folder (English texts, skins, the kit's instance path), for the tests of the file-space pieces.
#include <memory>
#include <string>

#include "platform/tomrel/UserContextMgr.h"
#include "platform/tomrel/cloud/TeamSpaceTable.h"
#include "platform/tomrel/tests/FileTreeFixture.h"
#include "ui/toolkit/tests/ToolkitFixture.h"

namespace Orvane::testing {

class SpacesCloudFixture : public tomrel::testing::FileTreeFixture {
protected:
    void SetUp() override {
        FileTreeFixture::SetUp();
        if (HasFatalFailure()) return;
        install_ = std::make_unique<ToolkitInstall>();
    }
    void TearDown() override {
        install_.reset();
        FileTreeFixture::TearDown();
    }

    // A team space owned by ownerId (its admin, an editor).
    int64_t teamSpace(const std::string& name, int64_t ownerId) {
        tomrel::cloud::TeamSpaceRow row;
        EXPECT_EQ(0, tomrel::cloud::TeamSpaceTable(store_).create(name, "", ownerId, row));
        return row.id;
    }
    void join(int64_t teamId, int64_t userId, const std::string& role) {
        bool added = false;
        ASSERT_EQ(0, tomrel::cloud::TeamSpaceTable(store_).setMember(teamId, userId, "member", role, added));
    }
    UserContext* teamContext(int64_t teamId, const std::wstring& name) {
        return UserContextMgr::getInstance()->createUserContext(ctx(), teamId, UserContextType_TeamSpace, name);
    }
    // Another account, for team spaces the signed-in user only joins.
    int64_t otherAccount(const std::string& login) {
        tomrel::cloud::AccountRecord other;
        EXPECT_EQ(0, store_->createAccount(login, login, login + " password", other));
        return other.id;
    }

    std::unique_ptr<ToolkitInstall> install_;
};

}  // namespace Orvane::testing
