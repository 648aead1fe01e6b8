/*
 * Lets client code talk to a real server inside the test process. StubServiceFixture wraps the
 * handler in the Thrift processor, starts it through ThriftServiceInstance and waits until a port
 * is known. Each operation StubHandler overrides notes its call under a mutex and then answers
 * from plain public fields, so a test fills these before serve() and reads the record through
 * calls() or count(). SetUp() prepares the user's folder before the test body, and TearDown()
 * stops a service that was started. writePort() lies outside this path: it publishes a port text
 * without a server behind it.
 */
#pragma once
// A local service for the add-in's tests: a handler whose answers the test sets and which
// records every call, served on a loopback port published in the registry as the desktop
// program's service publishes it; plus the install folder and a signed-in user's settings
// folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ThriftService.h"
#include "addin/ServiceConnection.h"
#include "foundation/RegistryValues.h"
#include "foundation/UserConfig.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/Registry.h"
#include "service/ThriftServiceInstance.h"
#include "testing/InstallFolder.h"

namespace quillane::testing {

// Operations not overridden here fall back to the empty bodies of ThriftServiceNull, so they
// succeed with default values and leave no entry in the record.
class StubHandler : public OrvaneThriftService::ThriftServiceNull {
public:
    // The comma operator notes the call first and then yields the field as the result.
    int32_t getServiceStatus() override { return note("getServiceStatus"), status; }
    int64_t getCurrentUserId() override { return note("getCurrentUserId"), userId; }
    void GetPathName(std::string& out, const int64_t fileId) override {
        note("GetPathName " + std::to_string(fileId));
        out = pathName;
    }
    void createFolderNoSync(OrvaneThriftService::File_Node& out, const int64_t userId, const int32_t userType,
                            const int64_t parentId, const std::string& name, const int32_t extraType) override {
        note("createFolderNoSync " + std::to_string(userId) + " " + std::to_string(userType) + " " +
             std::to_string(parentId) + " " + name + " " + std::to_string(extraType));
        // A name without an entry is a folder that cannot be made: id -1 and no name. With
        // {"Office", 11} set, "Office" gives 11 and "PC" gives -1. The count() test comes first
        // because operator[] would insert a missing name with id 0.
        out.id = folderIds.count(name) ? folderIds[name] : -1;
        out.name = out.id >= 0 ? name : "";
    }
    void createFolder(OrvaneThriftService::File_Node& out, const int64_t, const int32_t, const int64_t parentId,
                      const std::string& name) override {
        note("createFolder " + std::to_string(parentId) + " " + name);
        out.id = folderIds.count(name) ? folderIds[name] : -1;
        out.name = out.id >= 0 ? name : "";
    }
    void getNewName(std::string& out, const int64_t, const int32_t, const int64_t parentId,
                    const std::string& defaultName) override {
        note("getNewName " + std::to_string(parentId) + " " + defaultName);
        out = newName;
    }
    int32_t renameFolder(const int64_t, const int32_t, const int64_t fileId, const std::string& name) override {
        // Any id and name are accepted; a test checks the rename through the record, not the
        // result.
        note("renameFolder " + std::to_string(fileId) + " " + name);
        return 0;
    }
    void listRemoteDir(std::vector<OrvaneThriftService::File_Node>& out, const int64_t fileId, const int64_t userId,
                       const int32_t userType) override {
        note("listRemoteDir " + std::to_string(fileId) + " " + std::to_string(userId) + " " + std::to_string(userType));
        out = listing;
    }
    int32_t uploadOffice(const std::string& localPath, const int64_t remoteParentId, const std::string& group) override {
        // Noted before the answer is given, so an upload the service refuses is on record too.
        note("uploadOffice " + localPath + " " + std::to_string(remoteParentId) + " " + group);
        return uploadResult;
    }
    void getTask(OrvaneThriftService::TransTask_RootNode& out, const std::string& group) override {
        note("getTask " + group);
        out = task;
    }
    int32_t isTaskExist(const std::string& group) override { return note("isTaskExist " + group), taskExists; }
    int32_t delTask(const std::string& group) override { return note("delTask " + group), 0; }

    std::vector<std::string> calls() {
        // Returns a copy made under the lock, so a test can go through it while server threads add
        // entries.
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    size_t count(const std::string& prefix) {
        size_t n = 0;
        // Counts entries that start with prefix, since rfind with position 0 can match only at the
        // beginning. A short prefix catches longer names too: "createFolder" also counts
        // "createFolderNoSync 7 1 0 Office 1".
        for (const std::string& call : calls()) n += call.rfind(prefix, 0) == 0;
        return n;
    }

    // Answers; set before the calls.
    int32_t status = 0;
    // The same number that makeUserFolder() writes as the signed-in user.
    int64_t userId = 7;
    std::string pathName;
    std::string newName = "New folder";
    std::map<std::string, int64_t> folderIds;
    std::vector<OrvaneThriftService::File_Node> listing;
    int32_t uploadResult = 0;
    // Its group is empty until a test sets it, and the client reports such a task as -1.
    OrvaneThriftService::TransTask_RootNode task;
    int32_t taskExists = 0;

protected:
    void note(const std::string& call) {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(call);
    }

private:
    std::mutex mutex_;
    std::vector<std::string> calls_;
};

inline void writePort(const std::wstring& text) {
    HKEY key = nullptr;
    // A failed assertion leaves this helper but not the calling test, which goes on with the port
    // unwritten. An existing key is opened and its value overwritten.
    ASSERT_EQ(0, RegCreateKeyExW(HKEY_CURRENT_USER, Orvane::kServicePortKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                 &key, nullptr));
    std::vector<BYTE> data = win32::regTextData(text);
    RegSetValueExW(key, Orvane::kServicePortValue, 0, REG_SZ, data.data(), static_cast<DWORD>(data.size()));
    RegCloseKey(key);
}

// A signed-in user's settings folder, so the per-user Config.ini can be written.
inline void makeUserFolder() {
    // The user id goes in first because the settings path asked for next is that of the signed-in
    // user.
    ASSERT_EQ(0, writeRegNumber(SettingKey, L"UserID", 7));
    std::wstring config = getUserConfigPath();
    std::string host;
    // Cutting at the last backslash leaves the folder of the settings file, which is then mapped
    // to a path std::filesystem can use. A folder that exists already is no error.
    ASSERT_EQ(0u, win32::toHostPath(config.substr(0, config.rfind(L'\\')), host));
    std::filesystem::create_directories(host);
}

class StubServiceFixture : public ::testing::Test {
protected:
    void SetUp() override { makeUserFolder(); }
    void TearDown() override {
        // service_ is null in tests that never serve. In tests that stop the service themselves
        // this is a second stop.
        if (service_) service_->stopService();
    }

    // Serves the stub handler (a subclass may be given) and publishes its port.
    void serve(std::shared_ptr<StubHandler> handler = nullptr) {
        // Without an argument the current handler stays, so serving again after a stop keeps its
        // answers and its record.
        if (handler) handler_ = handler;
        ThriftServiceOptions options;
        // The lambda holds its own share of the handler, not a pointer to the fixture, so a
        // processor keeps its handler alive even if handler_ is replaced.
        std::shared_ptr<StubHandler> served = handler_;
        options.makeProcessor = [served] { return std::make_shared<OrvaneThriftService::ThriftServiceProcessor>(served); };
        options.retryPause = std::chrono::milliseconds(1);
        options.manageLog = false;
        service_ = ThriftServiceInstance::create(options);
        ASSERT_EQ(0, service_->startService());
        // Waits up to 20 seconds; 0 means that no port was reached. As in writePort(), the
        // assertion ends this helper and not the test.
        port_ = service_->waitUntilServing(std::chrono::seconds(20));
        ASSERT_NE(0, port_);
    }

    // Declared first so that it is set up before the handler and the service and destroyed after
    // them.
    orvane::testing::InstallFolder install_;
    std::shared_ptr<StubHandler> handler_ = std::make_shared<StubHandler>();
    std::shared_ptr<ThriftServiceInstance> service_;
    int port_ = 0;
};

}  // namespace quillane::testing
