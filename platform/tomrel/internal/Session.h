#pragma once
// The process's sign-in state, shared by every context and manager: the open cloud and the
// signed-in account. Thread-safe; callers copy what they need out of it.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/tomrel/cloud/CloudStore.h"

namespace tomrel {

class Session {
public:
    // The open cloud, or null while none is connected.
    std::shared_ptr<cloud::CloudStore> cloud() const;
    // Opens the cloud when not open yet; the codes of CloudStore::open.
    int connect(const std::wstring& configuredFolder);
    // Forgets the cloud (tests, a cloud folder that went away).
    void disconnect();

    bool signedIn() const;
    // -1 while nobody is signed in.
    int64_t userId() const;
    cloud::AccountRecord account() const;
    void signIn(const cloud::AccountRecord& account);
    void signOut();

private:
    mutable std::mutex mutex_;
    std::shared_ptr<cloud::CloudStore> cloud_;
    cloud::AccountRecord account_;
    bool signedIn_ = false;
};

}  // namespace tomrel
