#pragma once
// What the benchmarks over the embedded cloud share: a scratch home and cloud for the life
// of the program, the bench account signed in, a cloud folder filled straight through the
// store, and `cp -r` as the yardstick of a copy on the same disk.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserContextMgr.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "platform/tomrel/cloud/CloudStore.h"
#include "platform/tomrel/cloud/NodeTable.h"
#include "platform/tomrel/cloud/SqlStatement.h"

namespace bench {

namespace fs = std::filesystem;

constexpr char kLogin[] = "bench";
constexpr char kPassword[] = "a bench-only password";
constexpr int64_t kWindowId = 0x1234;

// A fresh folder in the temporary folder holding home/ (HOME, drive C:) and cloud/ (the
// embedded cloud). At the end the process's contexts are released and the folder removed.
class ScratchCloud {
public:
    explicit ScratchCloud(const std::string& prefix)
        : root_(fs::temp_directory_path() / (prefix + std::to_string(std::random_device{}()))) {
        fs::create_directories(home());
        fs::create_directories(cloudFolder());
        setenv("HOME", home().c_str(), 1);
        setenv("ORVANE_CLOUD_DIR", cloudFolder().c_str(), 1);
    }
    ~ScratchCloud() {
        UserContextMgr::releaseInstance();
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    ScratchCloud(const ScratchCloud&) = delete;
    ScratchCloud& operator=(const ScratchCloud&) = delete;

    const fs::path& root() const { return root_; }
    fs::path home() const { return root_ / "home"; }
    fs::path cloudFolder() const { return root_ / "cloud"; }

    // Makes the bench account over a connection of its own, which it returns.
    std::shared_ptr<tomrel::cloud::CloudStore> createAccount(
        tomrel::cloud::AccountRecord& account) const {
        int result = 0;
        auto store = tomrel::cloud::CloudStore::open(cloudFolder().string(), result);
        store->createAccount(kLogin, "Bench", kPassword, account);
        return store;
    }

    // A root context signed in as the bench account.
    UserContext* signIn() const {
        UserContext* context = UserContextMgr::getInstance()->createUserContext(kWindowId);
        context->getUserInfoMgr()->login(L"bench", L"a bench-only password");
        return context;
    }

private:
    fs::path root_;
};

// Makes the bench account with a top-level folder of count files named nameOf(i) and sized
// sizeOf(i) (asked in the order of i), written without syncing each commit: setup speed
// only. Returns the folder's id.
inline int64_t fillFolder(const ScratchCloud& scratch, const std::wstring& folderName, int count,
                          const std::function<std::wstring(int)>& nameOf,
                          const std::function<int64_t(int)>& sizeOf) {
    tomrel::cloud::AccountRecord account;
    auto store = scratch.createAccount(account);
    {
        tomrel::cloud::CloudStore::Lock lock(*store);
        tomrel::cloud::SqlStatement(lock.db(), "PRAGMA synchronous=OFF").step();
    }
    tomrel::cloud::NodeTable table(store);
    tomrel::cloud::NodeRow folder;
    folder.ownerId = account.id;
    folder.name = folderName;
    table.createFolder(folder, false);
    for (int i = 0; i < count; ++i) {
        tomrel::cloud::NodeRow row;
        const std::wstring name = nameOf(i);
        const int64_t size = sizeOf(i);
        table.addFileVersion(account.id, folder.id, name, size, store->newBlobId(), i, row);
    }
    return folder.id;
}

// `cp -r source target` through the shell; false when it fails.
inline bool copyRecursively(const fs::path& source, const fs::path& target) {
    const auto quoted = [](const fs::path& path) {
        std::string text = "'";
        for (const char c : path.string()) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return text + "'";
    };
    const std::string command = "cp -r " + quoted(source) + " " + quoted(target);
    return std::system(command.c_str()) == 0;
}

}  // namespace bench
