#pragma once
// The process-wide owner of the user contexts. getInstance creates it on first use;
// releaseInstance frees it with every context and manager (the main window's destructor
// calls it once). Thread-safe.
#include <cstdint>
#include <string>

#include "platform/tomrel/UserContext.h"

class UserContextMgr {
public:
    static UserContextMgr* getInstance();
    static void releaseInstance();

    virtual ~UserContextMgr() = default;

    // Root form: the signed-in user's own context, made once and handed out again by later
    // calls. `id` is the main window's handle (sign-extended); it becomes the default
    // receiver of notifications.
    virtual UserContext* createUserContext(int64_t id) = 0;
    // Child form: the context of a team space (type 2) or of a sharing user's space (4)
    // under `parent`. Interned per (parent, id, type): the same triple gives the same
    // context. Null for a null parent or an unknown type.
    virtual UserContext* createUserContext(UserContext* parent, int64_t id, int32_t type,
                                           const std::wstring& name) = 0;
    // The signed-in user's root context; null while nobody is signed in.
    virtual UserContext* getDefaultUserContext() = 0;
    // The context under the key: the root when the key names the signed-in user's own
    // space, else the child (id, type) of the context whose id is key.parentId, made when
    // missing. Null when nobody is signed in or the key names no context.
    virtual UserContext* getUserContext(const UserContextId& key) = 0;
    // Any context whose getId() is `contextId` (the root first); null when none.
    virtual UserContext* findUserContext(int64_t contextId) = 0;
};
