#pragma once
// A temporary embedded cloud with one account signed in on a root context, for the contract
// tests of the managers. Each test runs in its own process, so the process-wide manager
// starts fresh in every test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserContextMgr.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "platform/tomrel/cloud/CloudStore.h"
#include "testing/TestEnvironment.h"

namespace tomrel::testing {

constexpr char kUserLogin[] = "alice";
constexpr char kUserPassword[] = "correct horse battery";
constexpr wchar_t kUserLoginWide[] = L"alice";
constexpr wchar_t kUserPasswordWide[] = L"correct horse battery";
constexpr int64_t kMainWindowId = 0x5a17;

// The cloud folder and an account, without signing in.
class CloudFolderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        cloudDir_ = std::make_unique<orvane::testing::TempDir>("cloud");
        orvane::testing::setEnv("ORVANE_CLOUD_DIR", cloudDir_->path().c_str());
        int result = 0;
        std::shared_ptr<cloud::CloudStore> store =
            cloud::CloudStore::open(cloudDir_->path(), result);
        ASSERT_EQ(0, result);
        ASSERT_EQ(0, store->createAccount(kUserLogin, "Alice Example", kUserPassword, account_));
    }

    void TearDown() override {
        UserContextMgr::releaseInstance();
        orvane::testing::setEnv("ORVANE_CLOUD_DIR", nullptr);
        cloudDir_.reset();
    }

    // A second connection to the same cloud, as the admin command has.
    std::shared_ptr<cloud::CloudStore> openStore() {
        int result = 0;
        return cloud::CloudStore::open(cloudDir_->path(), result);
    }

    UserContext* rootContext() {
        return UserContextMgr::getInstance()->createUserContext(kMainWindowId);
    }

    const std::string& cloudDir() const { return cloudDir_->path(); }
    const cloud::AccountRecord& account() const { return account_; }

private:
    std::unique_ptr<orvane::testing::TempDir> cloudDir_;
    cloud::AccountRecord account_;
};

// Signed in as the fixture's account; ctx() is the root context.
class CloudFixture : public CloudFolderFixture {
protected:
    void SetUp() override {
        CloudFolderFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ctx_ = rootContext();
        ASSERT_EQ(0, ctx_->getUserInfoMgr()->login(kUserLoginWide, kUserPasswordWide));
    }

    UserContext* ctx() const { return ctx_; }

private:
    UserContext* ctx_ = nullptr;
};

// CloudFixture with store_, a second connection to the cloud for setting up rows.
class CloudStoreFixture : public CloudFixture {
protected:
    void SetUp() override {
        CloudFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        store_ = openStore();
        ASSERT_TRUE(store_);
    }

    std::shared_ptr<cloud::CloudStore> store_;
};

}  // namespace tomrel::testing
