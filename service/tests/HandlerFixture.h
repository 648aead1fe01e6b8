#pragma once
// The handler against the embedded cloud with the fixture's account signed in: the log of
// the process (to see what a call wrote), the commands the notification manager delivers,
// and helpers that arrange cloud folders and local files (drive C: is the sandbox's home).
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "foundation/FileRecords.h"
#include "foundation/LogAssist.h"
#include "platform/tomrel/NotifyMgr.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/tests/CloudFixture.h"
#include "service/ThriftServiceImpl.h"
#include "testing/TestEnvironment.h"

namespace courivo::testing {

// Records every command delivered in the process.
class CommandRecorder : public NotifyReceiver {
public:
    void onNotify(const NotifyCommand& command) override {
        std::lock_guard<std::mutex> lock(mutex_);
        commands_.push_back(command);
    }
    std::vector<NotifyCommand> commands() {
        std::lock_guard<std::mutex> lock(mutex_);
        return commands_;
    }

private:
    std::mutex mutex_;
    std::vector<NotifyCommand> commands_;
};

// The process log in C:\logs\Courivo.log, for the tests that look at what was written.
class HandlerLog {
public:
    HandlerLog() {
        orvane::testing::writeFile(
            hostPath("log4cpp.conf"),
            orvane::testing::readFile(orvane::testing::sourceDir() + "/resources/log4cpp.conf"));
        started_ = CLogAssist::InitFileLog("C:\\logs\\log4cpp.conf", "C:\\logs\\Courivo.log") == 0;
    }
    ~HandlerLog() { CLogAssist::UnInitFileLog(); }
    HandlerLog(const HandlerLog&) = delete;
    HandlerLog& operator=(const HandlerLog&) = delete;

    bool started() const { return started_; }
    std::string text() const {
        const std::string path = hostPath("Courivo.log");
        return orvane::testing::fileExists(path) ? orvane::testing::readFile(path) : std::string();
    }
    // The error lines (the start and stop banners are not errors).
    std::vector<std::string> errorLines() const {
        std::vector<std::string> lines;
        const std::string all = text();
        size_t start = 0;
        while (start < all.size()) {
            size_t end = all.find('\n', start);
            if (end == std::string::npos) {
                end = all.size();
            }
            const std::string line = all.substr(start, end - start);
            if (line.find("[  ERROR]") != std::string::npos) {
                lines.push_back(line);
            }
            start = end + 1;
        }
        return lines;
    }

private:
    static std::string hostPath(const std::string& name) {
        return orvane::testing::sandboxDir() + "/home/logs/" + name;
    }

    bool started_ = false;
};

// Nobody signed in: the cloud and its account exist, the root context is made.
class SignedOutHandlerFixture : public tomrel::testing::CloudFolderFixture {
protected:
    void SetUp() override {
        CloudFolderFixture::SetUp();
        rootContext();
        ASSERT_TRUE(log_.started());
    }

    ThriftServiceImpl handler_;
    HandlerLog log_;
};

class HandlerFixture : public tomrel::testing::CloudStoreFixture {
protected:
    void SetUp() override {
        CloudStoreFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(log_.started());
        ASSERT_EQ(0, ctx()->getNotifyMgr()->addReceiver(&commands_));
    }

    void TearDown() override {
        if (ctx() != nullptr) {
            ctx()->getNotifyMgr()->removeReceiver(&commands_);
        }
        CloudStoreFixture::TearDown();
    }

    int64_t userId() const { return account().id; }

    PathRecord pathOf(int64_t id) {
        PathRecord path = ctx()->getPathMgr()->makePath();
        path.id = id;
        return path;
    }

    // A folder of the user's space made through the file-system manager.
    FILE_DIR_INFO folder(int64_t parentId, const std::wstring& name, int extraType = 0) {
        FILE_DIR_INFO node;
        EXPECT_EQ(0, ctx()->getSyncFileSystemMgr()->createFolderEx(pathOf(parentId), name, node, 3,
                                                                   extraType, 0));
        return node;
    }

    FILE_DIR_INFO nodeInfo(int64_t id) {
        FILE_DIR_INFO node;
        EXPECT_EQ(0, ctx()->getSyncFileSystemMgr()->getNodeInfo(pathOf(id), node, 3));
        return node;
    }

    // A host file below the sandbox's home; its Windows path is "C:\" + relative.
    static void localFile(const std::string& relative, const std::string& content) {
        orvane::testing::writeFile(hostHome() + "/" + relative, content);
    }
    static std::string hostHome() { return orvane::testing::sandboxDir() + "/home"; }

    ThriftServiceImpl handler_;
    HandlerLog log_;
    CommandRecorder commands_;
};

}  // namespace courivo::testing
