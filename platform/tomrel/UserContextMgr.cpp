/*
 * Hands out one context per space and keeps each one alive until the singleton is released. The
 * root context comes first, made by the one-argument createUserContext; without it no child can be
 * made and lookups give null. Children sit in a map and are built on demand, either directly or
 * through getUserContext, which first asks the cloud store whether the space exists. One session
 * and one set of shared managers are passed to every context. Release takes the instance out of
 * its slot, destroys children before the root, and still answers getInstance with the old object
 * meanwhile.
 */
#include "platform/tomrel/UserContextMgr.h"

#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/NotifyMgr.h"
#include "platform/tomrel/WorkModeMgr.h"
#include "platform/tomrel/cloud/CloudStore.h"
#include "platform/tomrel/internal/ManagerEnv.h"
#include "platform/tomrel/internal/ProcessManagers.h"
#include "platform/tomrel/internal/UserContextImpl.h"

namespace tomrel {
namespace {

// Gate for everything that creates a child. UserContextType_Self is left out, because the root is
// kept apart in root_ and is not in the map.
bool isChildType(int32_t type) {
    return type == UserContextType_TeamSpace || type == UserContextType_Group ||
           type == UserContextType_ShareUser;
}

// Contexts of team spaces, groups and sharers live until sign-out; this many at most.
constexpr size_t kMaxChildContexts = 4096;

// The kind of space row (cloud::CloudStore::spaceKind) that a context type stands for.
int spaceKindOf(int32_t type) {
    switch (type) {
        case UserContextType_TeamSpace:
            return cloud::kTeamSpaceKind;
        case UserContextType_Group:
            return cloud::kGroupSpaceKind;
        case UserContextType_ShareUser:
            return cloud::kAccountSpaceKind;
        // Self and unknown types end here; getUserContext has already turned them away through
        // isChildType before it asks for a kind.
        default:
            return -1;
    }
}

// The public methods take mutex_ and then call the private helpers, which expect it to be held.
// The mutex is not recursive, so a helper must not call back into a public method.
class UserContextMgrImpl : public UserContextMgr {
public:
    UserContextMgrImpl() : session_(std::make_shared<Session>()) {
        configure_.reset(ConfigureMgr::create(nullptr, L""));
        notify_ = makeNotifyMgr();
        shared_.configure = configure_.get();
        shared_.notify = notify_.get();
    }

    ~UserContextMgrImpl() override {
        // Taken out under the lock, so that a worker still looking a context up meanwhile
        // finds none; destroyed outside it, since stopping a worker waits for it.
        std::map<ChildKey, std::unique_ptr<UserContextImpl>> children;
        std::unique_ptr<UserContextImpl> root;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            children.swap(children_);
            // From here on root_ is empty, and both findLocked and childLocked answer null for any
            // late caller.
            root = std::move(root_);
        }
        // Children first: they may use the root's managers while they stop.
        children.clear();
        root.reset();
        workMode_.reset();
    }

    // Only the first call uses its id. A later call with another id gets the existing root, and
    // that id is not registered with notify_.
    UserContext* createUserContext(int64_t id) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!root_) {
            // Has to run before the root is built: shared_.workMode is filled only there, and
            // shared_ goes into the constructor.
            ensureWorkMode();
            root_ = std::make_unique<UserContextImpl>(session_, shared_, nullptr, nullptr, id,
                                                      UserContextType_Self, L"");
            if (id != 0) {
                notify_->addNotify(id);
            }
        }
        return root_.get();
    }

    UserContext* createUserContext(UserContext* parent, int64_t id, int32_t type,
                                   const std::wstring& name) override {
        std::lock_guard<std::mutex> lock(mutex_);
        return childLocked(parent, id, type, name);
    }

    UserContext* getDefaultUserContext() override {
        std::lock_guard<std::mutex> lock(mutex_);
        // The root can exist before anyone signs in, so its presence alone is not enough;
        // createUserContext returns it in that state too, this getter does not.
        if (!root_ || !session_->signedIn()) {
            return nullptr;
        }
        return root_.get();
    }

    UserContext* getUserContext(const UserContextId& key) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!root_ || !session_->signedIn()) {
            return nullptr;
        }
        if (key.type == UserContextType_Self) {
            // The key must name the current user: if the root's id is 12, a Self key with id 15
            // gives null rather than someone else's context.
            return key.id == root_->getId() ? root_.get() : nullptr;
        }
        // The parent may be the root or a child that already exists; a missing parent is not
        // created on the way.
        UserContext* parent = findLocked(key.parentId);
        if (parent == nullptr || !isChildType(key.type)) {
            return nullptr;
        }
        // A known child is returned before the cloud is asked, so the store lookup is paid only
        // for the first request.
        auto known = children_.find(ChildKey(parent, key.id, key.type));
        if (known != children_.end()) {
            return known->second.get();
        }
        // Callers pass ids from outside (the local service): only a space that exists
        // gets a context, which lives until sign-out.
        if (!spaceExists(key.id, key.type)) {
            return nullptr;
        }
        return childLocked(parent, key.id, key.type, key.name);
    }

    UserContext* findUserContext(int64_t contextId) override {
        std::lock_guard<std::mutex> lock(mutex_);
        return findLocked(contextId);
    }

private:
    using ChildKey = std::tuple<UserContext*, int64_t, int32_t>;

    void ensureWorkMode() {
        if (!workMode_) {
            ManagerEnv env;
            env.session = session_;
            workMode_ = makeProcessWorkModeMgr(env, configure_.get());
            shared_.workMode = workMode_.get();
        }
    }

    UserContext* childLocked(UserContext* parent, int64_t id, int32_t type,
                             const std::wstring& name) {
        if (parent == nullptr || !isChildType(type) || !root_) {
            return nullptr;
        }
        const ChildKey key(parent, id, type);
        // The limit stops new keys only: with 4096 children a known triple still gets its context,
        // an unseen one gets null. The check precedes operator[], which would itself add an entry.
        if (children_.size() >= kMaxChildContexts && children_.count(key) == 0) {
            return nullptr;
        }
        auto& slot = children_[key];
        // An empty slot means the key was just inserted. For an existing child the name passed in
        // is ignored, so the first name stays.
        if (!slot) {
            slot = std::make_unique<UserContextImpl>(session_, shared_, parent, root_.get(), id,
                                                     type, name);
        }
        return slot.get();
    }

    bool spaceExists(int64_t id, int32_t type) {
        std::shared_ptr<cloud::CloudStore> store = session_->cloud();
        int kind = 0;
        // The kind must match as well as the id: a team space's id asked for as ShareUser is
        // refused. Without an open store nothing counts as existing.
        return store && store->spaceKind(id, kind) == cloud::kOk && kind == spaceKindOf(type);
    }

    UserContext* findLocked(int64_t contextId) {
        if (!root_) {
            return nullptr;
        }
        if (root_->getId() == contextId) {
            return root_.get();
        }
        // Compares ids only, so it walks the whole map; type and parent play no part in the match.
        for (auto& entry : children_) {
            if (entry.second->getId() == contextId) {
                return entry.second.get();
            }
        }
        return nullptr;
    }

    std::mutex mutex_;
    std::shared_ptr<Session> session_;
    std::unique_ptr<ConfigureMgr> configure_;
    std::unique_ptr<NotifyMgr> notify_;
    std::unique_ptr<WorkModeMgr> workMode_;
    // Plain pointers into the three managers owned above, which therefore have to outlive every
    // context built with them.
    SharedManagers shared_;
    std::unique_ptr<UserContextImpl> root_;
    // The type is part of the key, so id 7 as a team space and id 7 as a sharing user are two
    // separate contexts.
    std::map<ChildKey, std::unique_ptr<UserContextImpl>> children_;
};

std::mutex& instanceMutex() {
    static std::mutex mutex;
    return mutex;
}

// Read and changed only with instanceMutex held, as is dyingInstance.
std::unique_ptr<UserContextMgrImpl>& instanceSlot() {
    static std::unique_ptr<UserContextMgrImpl> instance;
    return instance;
}

// The instance being released: handed out until it is gone, so that a worker stopping
// meanwhile does not make a new one.
UserContextMgrImpl*& dyingInstance() {
    static UserContextMgrImpl* dying = nullptr;
    return dying;
}

}  // namespace
}  // namespace tomrel

UserContextMgr* UserContextMgr::getInstance() {
    std::lock_guard<std::mutex> lock(tomrel::instanceMutex());
    auto& slot = tomrel::instanceSlot();
    if (!slot) {
        if (tomrel::dyingInstance() != nullptr) {
            return tomrel::dyingInstance();
        }
        slot = std::make_unique<tomrel::UserContextMgrImpl>();
    }
    return slot.get();
}

void UserContextMgr::releaseInstance() {
    std::unique_ptr<tomrel::UserContextMgrImpl> released;
    {
        std::lock_guard<std::mutex> lock(tomrel::instanceMutex());
        // Emptying the slot and setting the dying pointer happen under one lock, so getInstance
        // cannot see the gap between them and build a second instance.
        released = std::move(tomrel::instanceSlot());
        tomrel::dyingInstance() = released.get();
    }
    // Destroyed outside the lock, so that a worker stopping now cannot dead-lock on it.
    released.reset();
    std::lock_guard<std::mutex> lock(tomrel::instanceMutex());
    // Cleared only after destruction has finished; from now on getInstance builds a fresh
    // instance.
    tomrel::dyingInstance() = nullptr;
}
