/*
 * Keeps the open cloud and the account behind one mutex, held for the whole of each method, so
 * that no reader sees the signed-in flag of one account with the record of another.
 */
#include "platform/tomrel/internal/Session.h"

namespace tomrel {

std::shared_ptr<cloud::CloudStore> Session::cloud() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cloud_;
}

int Session::connect(const std::wstring& configuredFolder) {
    std::lock_guard<std::mutex> lock(mutex_);
    // An open cloud stays, even when another folder is passed; disconnect() has to come first.
    if (cloud_) {
        return 0;
    }
    std::string folder = cloud::CloudStore::resolveFolder(configuredFolder);
    if (folder.empty()) {
        return cloud::kFolderMissing;
    }
    int result = 0;
    cloud_ = cloud::CloudStore::open(folder, result);
    return result;
}

void Session::disconnect() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Drops the session's own reference: a caller still holding a copy from cloud() keeps the
    // store alive.
    cloud_.reset();
    signedIn_ = false;
    account_ = cloud::AccountRecord();
}

bool Session::signedIn() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return signedIn_;
}

int64_t Session::userId() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return signedIn_ ? account_.id : -1;
}

cloud::AccountRecord Session::account() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return account_;
}

void Session::signIn(const cloud::AccountRecord& account) {
    std::lock_guard<std::mutex> lock(mutex_);
    account_ = account;
    signedIn_ = true;
}

void Session::signOut() {
    std::lock_guard<std::mutex> lock(mutex_);
    account_ = cloud::AccountRecord();
    signedIn_ = false;
}

}  // namespace tomrel
