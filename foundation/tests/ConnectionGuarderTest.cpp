/*
 * Checks that a guard returns a borrowed REST client to the network manager exactly once, and
 * returns nothing when none was lent. The fakes count instead of using a network: the context
 * hands out a counting manager, which lends its one counting client. The counts are compared after
 * each guard's scope has ended.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/ConnectionGuarder.h"
#include "platform/tomrel/NetworkMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/tests/NullUserContext.h"
#include "platform/wirenta/RestClient.h"

namespace {

class CountingClient : public RestClient {
public:
    // The comma operator counts the call and then yields 0, the result the tests expect from a
    // call that reached the client.
    int getUpdateInfo(UpdateInfo&) override { return ++calls, 0; }
    int downloadClient(const std::string&, const std::string&) override { return ++calls, 0; }
    int getDeclaration(const std::string&, DeclarationInfo&) override { return ++calls, 0; }
    int signDeclaration(const std::string&, std::string) override { return ++calls, 0; }
    int setSyncStatus(int64_t, int64_t, int32_t, bool) override { return ++calls, 0; }
    int calls = 0;
};

class CountingNetworkMgr : public NetworkMgr {
public:
    RestClient* acquireRestClient(int* result) override {
        ++acquired;
        // A refused request has already been counted, so the second test sees one acquisition and
        // no release.
        if (!lend) {
            if (result) *result = -2006;
            return nullptr;
        }
        return &client;
    }
    void releaseRestClient(RestClient* released) override {
        // The parameter hides the counter of the same name, so the member is reached through this.
        ++this->released;
        lastReleased = released;
    }
    CountingClient client;
    bool lend = true;
    int acquired = 0;
    int released = 0;
    RestClient* lastReleased = nullptr;
};

// Only the network manager is reached through the context.
class NetworkOnlyContext : public tomrel::testing::NullUserContext {
public:
    NetworkMgr* getNetworkMgr() override { return &network; }
    CountingNetworkMgr network;
};

TEST(ConnectionGuarderTest, LentClientIsHandedBackOnceOnEveryWayOut) {
    NetworkOnlyContext ctx;
    {
        int result = 0;
        RestClient* client = ctx.getNetworkMgr()->acquireRestClient(&result);
        // This form takes over a client acquired beforehand; the guard must not acquire another,
        // or the count of 2 below would be 3.
        ConnectionGuarder guard(&ctx, client);
        UpdateInfo info;
        EXPECT_EQ(0, guard.client()->getUpdateInfo(info));
        EXPECT_EQ(client, guard.client());
        EXPECT_EQ(0, ctx.network.released);
    }
    EXPECT_EQ(1, ctx.network.released);
    EXPECT_EQ(&ctx.network.client, ctx.network.lastReleased);

    // Here the guard acquires the client itself, and stack unwinding must hand it back just as a
    // normal end of scope does.
    EXPECT_THROW(
        {
            ConnectionGuarder guard(&ctx);
            guard.client()->setSyncStatus(1, 2, 0, false);
            throw std::runtime_error("between");
        },
        std::runtime_error);
    EXPECT_EQ(2, ctx.network.acquired);
    EXPECT_EQ(2, ctx.network.released);
    EXPECT_EQ(2, ctx.network.client.calls);
}

TEST(ConnectionGuarderTest, WithoutAClientTheOperationFailsAndNothingIsHandedBack) {
    NetworkOnlyContext ctx;
    ctx.network.lend = false;
    {
        ConnectionGuarder guard(&ctx);
        EXPECT_FALSE(guard.hasClient());
        DeclarationInfo info;
        // Without a lent client, client() still returns an object whose calls fail with
        // kRestNoConnection, so callers need no null check.
        EXPECT_EQ(kRestNoConnection, guard.client()->getDeclaration("pc", info));
        EXPECT_EQ(kRestNoConnection, guard.client()->signDeclaration("d", std::string()));
        EXPECT_EQ(0, info.mustSign);
    }
    {
        // A null context is accepted too. It cannot reach the manager, so the acquired count stays
        // at 1 from the block before.
        ConnectionGuarder guard(nullptr);
        UpdateInfo info;
        EXPECT_EQ(kRestNoConnection, guard.client()->getUpdateInfo(info));
    }
    EXPECT_EQ(1, ctx.network.acquired);
    EXPECT_EQ(0, ctx.network.released);
    EXPECT_EQ(0, ctx.network.client.calls);
}

}  // namespace
