/*
 * Checks the tree of user contexts, the managers each context hands out and the process-wide
 * pieces behind them. The tests start from the fixture's root context, make or look up children
 * through UserContextMgr, and compare pointers, since the same parent, id and type must give the
 * same object. Later tests cover the provider of REST clients, the work mode and use from several
 * threads. The REST provider is set through static calls, so a test that registers its own has to
 * take it out again.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/tomrel/AsyncTaskMgr.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/GroupResMgr.h"
#include "platform/tomrel/NetworkMgr.h"
#include "platform/tomrel/NodeControlResMgr.h"
#include "platform/tomrel/NotifyMgr.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/RestTaskMgr.h"
#include "platform/tomrel/ShareResMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/SysConfigureMgr.h"
#include "platform/tomrel/TeamSpaceResMgr.h"
#include "platform/tomrel/UserContextMgr.h"
#include "platform/tomrel/WorkModeMgr.h"
#include "platform/tomrel/cloud/TeamSpaceTable.h"
#include "platform/tomrel/tests/CloudFixture.h"

namespace tomrel::testing {
namespace {

using UserContextMgrTest = CloudFixture;

// The fixture has made the root already, so both calls hand that one back, whatever window id they
// pass.
TEST_F(UserContextMgrTest, RootContextIsMadeOnce) {
    UserContextMgr* mgr = UserContextMgr::getInstance();
    EXPECT_EQ(ctx(), mgr->createUserContext(kMainWindowId));
    EXPECT_EQ(ctx(), mgr->createUserContext(1));
    EXPECT_EQ(UserContextType_Self, ctx()->getUserType());
    EXPECT_EQ(nullptr, ctx()->getParent());
}

TEST_F(UserContextMgrTest, ChildContextsAreInternedPerParentIdAndType) {
    UserContextMgr* mgr = UserContextMgr::getInstance();
    UserContext* team = mgr->createUserContext(ctx(), 42, UserContextType_TeamSpace, L"Team A");
    ASSERT_NE(nullptr, team);
    // The name is no part of the key: asking again with another name finds the first context,
    // which keeps the name it was made with.
    EXPECT_EQ(team, mgr->createUserContext(ctx(), 42, UserContextType_TeamSpace, L"renamed"));
    EXPECT_EQ(L"Team A", team->getName());
    EXPECT_EQ(42, team->getId());
    EXPECT_EQ(ctx(), team->getParent());

    // The id stays 42 from here on; first only the type differs, then only the parent, and each
    // must lead to another context.
    UserContext* sharer = mgr->createUserContext(ctx(), 42, UserContextType_ShareUser, L"Bob");
    ASSERT_NE(nullptr, sharer);
    EXPECT_NE(team, sharer);
    UserContext* nested = mgr->createUserContext(sharer, 42, UserContextType_TeamSpace, L"x");
    EXPECT_NE(team, nested);

    // A child needs a parent and a known type; a null parent or the type 9 gives null.
    EXPECT_EQ(nullptr, mgr->createUserContext(nullptr, 42, UserContextType_TeamSpace, L""));
    EXPECT_EQ(nullptr, mgr->createUserContext(ctx(), 42, 9, L""));
}

TEST_F(UserContextMgrTest, LooksContextsUpByTheirKey) {
    UserContextMgr* mgr = UserContextMgr::getInstance();
    // The fields are id, parent id, type and name. The root counts as its own parent, so its key
    // holds its id twice, and the lookup works with the name left empty.
    UserContextId own{ctx()->getId(), ctx()->getId(), UserContextType_Self, L""};
    EXPECT_EQ(ctx(), mgr->getUserContext(own));

    UserContext* team = mgr->createUserContext(ctx(), 42, UserContextType_TeamSpace, L"Team A");
    UserContextId teamKey{42, ctx()->getId(), UserContextType_TeamSpace, L""};
    EXPECT_EQ(team, mgr->getUserContext(teamKey));
    EXPECT_EQ(team, mgr->getUserContext(team->getContextId()));
    EXPECT_EQ(team, mgr->findUserContext(42));
    EXPECT_EQ(ctx(), mgr->findUserContext(ctx()->getId()));

    // The id and type match the team made above, so it is the parent id alone that makes this
    // lookup fail.
    UserContextId unknownParent{42, 999999, UserContextType_TeamSpace, L""};
    EXPECT_EQ(nullptr, mgr->getUserContext(unknownParent));
    UserContextId otherUser{ctx()->getId() + 1, ctx()->getId(), UserContextType_Self, L""};
    EXPECT_EQ(nullptr, mgr->getUserContext(otherUser));

    // Signing out ends the lookup too: the key that found the team a moment ago now gives null.
    ctx()->getUserInfoMgr()->logout();
    EXPECT_EQ(nullptr, mgr->getUserContext(teamKey));
}

TEST_F(UserContextMgrTest, LookupsMakeContextsOnlyForSpacesThatExist) {
    UserContextMgr* mgr = UserContextMgr::getInstance();
    std::shared_ptr<cloud::CloudStore> store = openStore();
    cloud::TeamSpaceRow team;
    ASSERT_EQ(0, cloud::TeamSpaceTable(store).create("Team A", "", account().id, team));
    cloud::AccountRecord bob;
    ASSERT_EQ(0, store->createAccount("bob", "Bob", "pw", bob));
    const int64_t self = ctx()->getId();
    // A context is made just where the id exists as the type asked for. The team's id asked for as
    // a user, or Bob's as a team space, fails like an id that is nowhere.
    struct Case {
        int64_t id;
        int32_t type;
        bool made;
    } cases[] = {
        {team.id, UserContextType_TeamSpace, true},   {bob.id, UserContextType_ShareUser, true},
        {team.id, UserContextType_ShareUser, false},  {bob.id, UserContextType_TeamSpace, false},
        {987654, UserContextType_TeamSpace, false},   {987654, UserContextType_ShareUser, false},
        {-1, UserContextType_ShareUser, false},       {987654, UserContextType_Group, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + "/" + std::to_string(c.type));
        // Neither the team nor Bob has a context yet, so a hit here was made by the lookup itself
        // from what the store knows.
        UserContext* found = mgr->getUserContext(UserContextId{c.id, self, c.type, L""});
        EXPECT_EQ(c.made, found != nullptr);
        if (found) {
            EXPECT_EQ(c.id, found->getId());
        }
    }
    EXPECT_EQ(nullptr, mgr->findUserContext(987654)) << "nothing was kept for a made-up id";
}

TEST_F(UserContextMgrTest, TheInternedContextsAreBounded) {
    UserContextMgr* mgr = UserContextMgr::getInstance();
    UserContext* first = mgr->createUserContext(ctx(), 1, UserContextType_TeamSpace, L"");
    ASSERT_NE(nullptr, first);
    int made = 1;
    // The next id is always 1 + made, so ids 1 to 4096 succeed and 4097 is refused with null. The
    // bound of 5000 ends the loop even if no limit took effect.
    while (made < 5000 &&
           mgr->createUserContext(ctx(), 1 + made, UserContextType_TeamSpace, L"") != nullptr) {
        ++made;
    }
    EXPECT_EQ(4096, made);
    // A full table refuses new keys but still answers for those it holds.
    EXPECT_EQ(first, mgr->createUserContext(ctx(), 1, UserContextType_TeamSpace, L""))
        << "contexts already made are still found";
}

TEST_F(UserContextMgrTest, GettersNeverReturnNull) {
    UserContext* team = UserContextMgr::getInstance()->createUserContext(
        ctx(), 42, UserContextType_TeamSpace, L"Team A");
    // Root and child are both asked, since a child must offer the whole set of managers as well.
    for (UserContext* context : {ctx(), team}) {
        EXPECT_NE(nullptr, context->getSyncFileSystemMgr());
        EXPECT_NE(nullptr, context->getShareResMgr());
        EXPECT_NE(nullptr, context->getTeamSpaceMgr());
        EXPECT_NE(nullptr, context->getAsyncTaskMgr());
        EXPECT_NE(nullptr, context->getUserInfoMgr());
        EXPECT_NE(nullptr, context->getNetworkMgr());
        EXPECT_NE(nullptr, context->getConfigureMgr());
        EXPECT_NE(nullptr, context->getSysConfigureMgr());
        EXPECT_NE(nullptr, context->getWorkmodeMgr());
        EXPECT_NE(nullptr, context->getPathMgr());
        EXPECT_NE(nullptr, context->getNotifyMgr());
        EXPECT_NE(nullptr, context->getRestTaskMgr());
        EXPECT_NE(nullptr, context->getGroupMgr());
        EXPECT_NE(nullptr, context->getNodeControlMgr());
        // A second call must give the same object, so callers may compare or keep the pointer
        // while the context lives.
        EXPECT_EQ(context->getPathMgr(), context->getPathMgr());
    }
    // One notification path and one configuration for the whole process.
    EXPECT_EQ(ctx()->getNotifyMgr(), team->getNotifyMgr());
    EXPECT_EQ(ctx()->getConfigureMgr(), team->getConfigureMgr());
}

TEST_F(UserContextMgrTest, NoRestClientWithoutTheRestLibrary) {
    NetworkMgr::setRestClientProvider(nullptr);
    int result = 0;
    // result starts at 0, so a nonzero value afterwards must have been written by the failed call.
    EXPECT_EQ(nullptr, ctx()->getNetworkMgr()->acquireRestClient(&result));
    EXPECT_NE(0, result);
}

// Stands in for the REST library by counting calls. The clients it gives out are just addresses
// inside storage, so they can be compared and handed back but must never be used as objects. The
// first call gives &storage[1], as created is raised before the remainder is taken. Nothing is
// allocated, hence destroyClient has nothing to free.
class CountingProvider : public RestClientProvider {
public:
    RestClient* createClient(UserContext* ctx) override {
        ++created;
        lastContext = ctx;
        return reinterpret_cast<RestClient*>(&storage[created % 2]);
    }
    void destroyClient(RestClient*) override { ++destroyed; }

    int created = 0;
    int destroyed = 0;
    UserContext* lastContext = nullptr;
    char storage[2] = {};
};

TEST_F(UserContextMgrTest, LeasesComeFromTheRegisteredProvider) {
    CountingProvider provider;
    NetworkMgr::setRestClientProvider(&provider);
    int result = -1;
    RestClient* client = ctx()->getNetworkMgr()->acquireRestClient(&result);
    EXPECT_EQ(0, result);
    ASSERT_NE(nullptr, client);
    EXPECT_EQ(ctx(), provider.lastContext);
    ctx()->getNetworkMgr()->releaseRestClient(client);
    // Releasing null must not reach the provider; destroyed stays at 1 below.
    ctx()->getNetworkMgr()->releaseRestClient(nullptr);
    EXPECT_EQ(1, provider.created);
    EXPECT_EQ(1, provider.destroyed);
    // The provider lives on this test's stack, so it has to be unregistered before the test
    // returns.
    NetworkMgr::setRestClientProvider(nullptr);
}

TEST_F(UserContextMgrTest, WorkModeFollowsTheCloudAndCanBeSet) {
    WorkModeMgr* mode = ctx()->getWorkmodeMgr();
    int value = -1;
    ASSERT_EQ(0, mode->init(&value));
    EXPECT_EQ(WorkModeMgr::kOnline, value);
    // The list ends with kOnline so that the last check can tell that the refused values 5 and -1
    // left the mode as it was.
    for (int forced : {WorkModeMgr::kOffline, WorkModeMgr::kError, WorkModeMgr::kPaused,
                       WorkModeMgr::kUninitialised, WorkModeMgr::kOnline}) {
        ASSERT_EQ(0, mode->setWorkMode(forced));
        EXPECT_EQ(forced, mode->getWorkMode());
    }
    EXPECT_NE(0, mode->setWorkMode(5));
    EXPECT_NE(0, mode->setWorkMode(-1));
    EXPECT_EQ(WorkModeMgr::kOnline, mode->getWorkMode());
}

}  // namespace
}  // namespace tomrel::testing

namespace tomrel::testing {
namespace {

TEST_F(UserContextMgrTest, ContextsAndSessionFromSeveralThreads) {
    UserContextMgr* mgr = UserContextMgr::getInstance();
    std::vector<std::thread> threads;
    // One slot per thread and id: thread 2 with i = 7 writes slot 107. No two threads write the
    // same slot, so the vector needs no lock, and it is read only after the joins.
    std::vector<UserContext*> seen(4 * 50, nullptr);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                // All four threads ask for the same 50 keys, so they compete to make each context.
                // The calls after it mix reads of the context and the session into that race.
                UserContext* team =
                    mgr->createUserContext(ctx(), 100 + i, UserContextType_TeamSpace, L"T");
                seen[t * 50 + i] = team;
                team->getPathMgr()->makePath();
                team->getUserInfoMgr()->getUserId();
                mgr->getDefaultUserContext();
                mgr->findUserContext(100 + i);
                LoginUserInfo info;
                ctx()->getUserInfoMgr()->getUserInfo(info);
                ctx()->getWorkmodeMgr()->getWorkMode();
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (int i = 0; i < 50; ++i) {
        // Slots 0 to 49 belong to thread 0; the other threads must have received the same
        // pointers.
        for (int t = 1; t < 4; ++t) {
            EXPECT_EQ(seen[i], seen[t * 50 + i]);
        }
    }
}

}  // namespace
}  // namespace tomrel::testing
