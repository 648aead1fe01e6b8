// The handler's answers against the embedded cloud: which context it takes, what it hands
// the managers and how their results and failures come back over the interface.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "backup/engine/VaultineMgr.h"
#include "foundation/StrUtil.h"
#include "platform/tomrel/AsyncTaskMgr.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/ShareResMgr.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "platform/tomrel/WorkModeMgr.h"
#include "platform/tomrel/cloud/SyncFlag.h"
#include "platform/tomrel/cloud/TeamSpaceTable.h"
#include "platform/win32/Files.h"
#include "service/ThriftServiceImpl.h"
#include "service/tests/HandlerFixture.h"
#include "testing/InstallFolder.h"

using OrvaneThriftService::File_Node;
using OrvaneThriftService::TeamSpace_Node;
using OrvaneThriftService::TransTask_RootNode;

namespace courivo::testing {
namespace {

namespace cloud = tomrel::cloud;

constexpr int kNoSuchTask = AsyncTaskMgr::kNoSuchTask;

size_t countOf(const std::vector<std::string>& lines, const std::string& part) {
    size_t n = 0;
    for (const std::string& line : lines) {
        n += line.find(part) != std::string::npos ? 1 : 0;
    }
    return n;
}

std::vector<std::string> namesOf(const std::vector<File_Node>& nodes) {
    std::vector<std::string> names;
    for (const File_Node& node : nodes) {
        names.push_back(node.name);
    }
    return names;
}

// ---------------------------------------------------------------------------------------
// Nobody signed in

TEST_F(SignedOutHandlerFixture, EveryMethodGivesItsFailureAnswer) {
    struct Case {
        const char* name;
        std::function<int64_t()> call;
        int64_t expected;
    } cases[] = {
        {"getServiceStatus", [&] { return handler_.getServiceStatus(); }, 4},
        {"getCurrentUserId", [&] { return handler_.getCurrentUserId(); }, -1},
        {"upload", [&] { return handler_.upload("C:\\a.txt", 0, 7, 1, "g"); }, -1000},
        {"uploadOutlook", [&] { return handler_.uploadOutlook("C:\\a.txt", 0, "g"); }, -1000},
        {"uploadOffice", [&] { return handler_.uploadOffice("C:\\a.txt", 0, "g"); }, -1000},
        {"pauseTask", [&] { return handler_.pauseTask("g"); }, -1000},
        {"delTask", [&] { return handler_.delTask("g"); }, -1000},
        {"resumeTask", [&] { return handler_.resumeTask("g"); }, -1000},
        {"isTaskExist", [&] { return handler_.isTaskExist("g"); }, -1000},
        {"addNotify", [&] { return handler_.addNotify(42); }, -1000},
        {"removeNotify", [&] { return handler_.removeNotify(42); }, -1000},
        {"sendMessage", [&] { return handler_.sendMessage(2071, "1", "", "", "", ""); }, -1000},
        {"renameFolder", [&] { return handler_.renameFolder(7, 1, 3, "x"); }, -1000},
        {"needAddFullBackup", [&] { return int64_t(handler_.needAddFullBackup("C:\\a")); }, 0},
        {"addFullBackup", [&] { return handler_.addFullBackup("C:\\a"); }, -1000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, c.call()) << c.name;
    }

    std::vector<File_Node> nodes{File_Node()};
    handler_.listRemoteDir(nodes, 0, 7, 1);
    EXPECT_TRUE(nodes.empty());
    nodes.assign(1, File_Node());
    handler_.listLocalDir(nodes, "C:\\");
    EXPECT_TRUE(nodes.empty());
    std::vector<TeamSpace_Node> spaces{TeamSpace_Node()};
    handler_.listTeamspace(spaces);
    EXPECT_TRUE(spaces.empty());
    std::string text = "stale";
    handler_.GetPathName(text, 3);
    EXPECT_EQ("", text);
    text = "stale";
    handler_.createShareLink(text, 3);
    EXPECT_EQ("", text);
    text = "stale";
    handler_.getNewName(text, 7, 1, 0, "New folder");
    EXPECT_EQ("", text);
    File_Node folder;
    handler_.createFolder(folder, 7, 1, 0, "x");
    EXPECT_EQ(-1, folder.id);
    folder = File_Node();
    handler_.createFolderNoSync(folder, 7, 1, 0, "x", 0);
    EXPECT_EQ(-1, folder.id);
    TransTask_RootNode task;
    task.group = "stale";
    task.status = 4;
    handler_.getTask(task, "g");
    EXPECT_EQ(TransTask_RootNode(), task);

    // The two uploads through the shared step report their input as refused.
    const std::vector<std::string> errors = log_.errorLines();
    EXPECT_EQ(2u, countOf(errors, "invalid param."));
    EXPECT_EQ(errors.size() - 2, countOf(errors, "can not find default usercontext."));
    EXPECT_EQ(1u, countOf(errors, "[ThriftServiceImpl::getTask,"));
}

// ---------------------------------------------------------------------------------------
// Uploads

class UploadTest : public HandlerFixture {
protected:
    size_t uploadCountCommands() {
        size_t n = 0;
        for (const NotifyCommand& command : commands_.commands()) {
            if (command.code == 2071) {
                EXPECT_EQ(L"1", command.p0);
                EXPECT_EQ(L"", command.p1 + command.p2 + command.p3 + command.p4 + command.p5 +
                                   command.p6);
                ++n;
            }
        }
        return n;
    }
};

TEST_F(UploadTest, EachMethodQueuesItsTaskTypeAndOnlyUploadCountsIt) {
    const int64_t target = folder(0, L"Inbox").id;
    localFile("report.docx", "twelve bytes");
    struct Case {
        const char* group;
        std::function<int32_t(const std::string&)> call;
        int32_t taskType;
        size_t countCommands;
    } cases[] = {
        {"g-upload",
         [&](const std::string& g) {
             return handler_.upload("C:\\report.docx", target, userId(), 1, g);
         },
         1, 1},
        {"g-outlook",
         [&](const std::string& g) { return handler_.uploadOutlook("C:\\report.docx", target, g); },
         16, 0},
        {"g-office",
         [&](const std::string& g) { return handler_.uploadOffice("C:\\report.docx", target, g); },
         32, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        const size_t before = uploadCountCommands();
        ASSERT_EQ(0, c.call(c.group));
        EXPECT_EQ(c.countCommands, uploadCountCommands() - before);

        EXPECT_EQ(0, handler_.isTaskExist(c.group));
        TransTask_RootNode task;
        handler_.getTask(task, c.group);
        EXPECT_EQ(c.group, task.group);
        EXPECT_EQ(c.taskType, task.type);
        EXPECT_EQ("C:\\report.docx", task.source);
        EXPECT_EQ(std::to_string(target), task.parent);
        EXPECT_EQ("report.docx", task.name);
        EXPECT_EQ(1, task.fileType);
        EXPECT_EQ(12, task.size);
        EXPECT_EQ(userId(), task.userId);
    }
    EXPECT_TRUE(log_.errorLines().empty());
}

TEST_F(UploadTest, RefusedInputQueuesNothing) {
    localFile("a.txt", "a");
    struct Case {
        const char* name;
        std::function<int32_t()> call;
        bool logged;  // as "invalid param."
    } cases[] = {
        {"user id 0", [&] { return handler_.upload("C:\\a.txt", 0, 0, 1, "g"); }, false},
        {"negative user id", [&] { return handler_.upload("C:\\a.txt", 0, -5, 1, "g"); }, false},
        {"negative parent", [&] { return handler_.upload("C:\\a.txt", -1, userId(), 1, "g"); },
         false},
        {"empty path", [&] { return handler_.upload("", 0, userId(), 1, "g"); }, false},
        {"office, empty path", [&] { return handler_.uploadOffice("", 0, "g"); }, true},
        {"outlook, negative parent", [&] { return handler_.uploadOutlook("C:\\a.txt", -2, "g"); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t logged = log_.errorLines().size();
        EXPECT_EQ(-1000, c.call());
        const std::vector<std::string> errors = log_.errorLines();
        ASSERT_EQ(logged + (c.logged ? 1 : 0), errors.size());
        if (c.logged) {
            EXPECT_NE(std::string::npos, errors.back().find("invalid param."));
        }
    }
    EXPECT_EQ(kNoSuchTask, handler_.isTaskExist("g"));
    EXPECT_EQ(0u, uploadCountCommands());
}

TEST_F(UploadTest, RootParentAndFoldersAreAccepted) {
    localFile("Photos/one.jpg", "1");
    ASSERT_EQ(0, handler_.upload("C:\\Photos", 0, userId(), 1, "g-folder"));
    TransTask_RootNode task;
    handler_.getTask(task, "g-folder");
    EXPECT_EQ("0", task.parent);
    EXPECT_EQ(0, task.fileType) << "a folder is queued as a folder";
    EXPECT_EQ(1u, uploadCountCommands());
}

TEST_F(UploadTest, AnUnknownOwnerIsReportedAndGetsMinus1000) {
    localFile("a.txt", "a");
    EXPECT_EQ(-1000, handler_.upload("C:\\a.txt", 0, userId() + 1000, 1, "g"));
    EXPECT_EQ(1u, countOf(log_.errorLines(),
                          "can not find usercontext of " + std::to_string(userId() + 1000) + "."));
    EXPECT_EQ(kNoSuchTask, handler_.isTaskExist("g"));
}

TEST_F(UploadTest, TwoServerThreadsUploadAtOnce) {
    localFile("a.txt", "a");
    const int64_t target = folder(0, L"Inbox").id;
    constexpr int kPerThread = 15;
    auto worker = [&](const std::string& prefix) {
        for (int i = 0; i < kPerThread; ++i) {
            EXPECT_EQ(
                0, handler_.upload("C:\\a.txt", target, userId(), 1, prefix + std::to_string(i)));
            std::vector<File_Node> nodes;
            handler_.listRemoteDir(nodes, 0, userId(), 1);
            EXPECT_EQ(std::vector<std::string>{"Inbox"}, namesOf(nodes));
        }
    };
    std::thread first(worker, "one-");
    std::thread second(worker, "two-");
    first.join();
    second.join();
    EXPECT_EQ(2u * kPerThread, uploadCountCommands());
    for (const char* prefix : {"one-", "two-"}) {
        for (int i = 0; i < kPerThread; ++i) {
            EXPECT_EQ(0, handler_.isTaskExist(prefix + std::to_string(i)));
        }
    }
}

// ---------------------------------------------------------------------------------------
// Tasks

TEST_F(HandlerFixture, TaskCallsPassTheTransferManagersCodes) {
    localFile("a.txt", "abc");
    ASSERT_EQ(0, handler_.uploadOffice("C:\\a.txt", 0, "task-1"));

    EXPECT_EQ(0, handler_.pauseTask("task-1"));
    TransTask_RootNode task;
    handler_.getTask(task, "task-1");
    EXPECT_EQ(8, task.status);
    EXPECT_EQ(0, handler_.resumeTask("task-1"));
    EXPECT_EQ(0, handler_.delTask("task-1"));
    EXPECT_EQ(kNoSuchTask, handler_.isTaskExist("task-1")) << "the manager's code, unchanged";
    EXPECT_EQ(kNoSuchTask, handler_.pauseTask("task-1"));
    EXPECT_TRUE(log_.errorLines().empty());

    handler_.getTask(task, "task-1");
    EXPECT_EQ(TransTask_RootNode(), task);
    EXPECT_EQ(1u, countOf(log_.errorLines(), "failed to get task."));
}

TEST_F(HandlerFixture, AnEmptyGroupIsAnsweredAtOnce) {
    TransTask_RootNode task;
    task.name = "stale";
    handler_.getTask(task, "");
    EXPECT_EQ(TransTask_RootNode(), task);
    EXPECT_EQ(-1000, handler_.pauseTask(""));
    EXPECT_EQ(-1000, handler_.delTask(""));
    EXPECT_EQ(-1000, handler_.resumeTask(""));
    EXPECT_EQ(-1000, handler_.isTaskExist(""));
    EXPECT_TRUE(log_.errorLines().empty());
}

// ---------------------------------------------------------------------------------------
// Listings and folders

TEST_F(HandlerFixture, RemoteListingMapsExtraTypesAndSortsByName) {
    folder(0, L"b-computer", 1);
    folder(0, L"a-disk", 2);
    folder(0, L"c-plain", 0);
    std::vector<File_Node> nodes;
    handler_.listRemoteDir(nodes, 0, userId(), 1);
    ASSERT_EQ((std::vector<std::string>{"a-disk", "b-computer", "c-plain"}), namesOf(nodes));
    EXPECT_EQ(2, nodes[0].extraType);
    EXPECT_EQ(1, nodes[1].extraType);
    EXPECT_EQ(0, nodes[2].extraType);
    EXPECT_EQ(0, nodes[0].type);
    EXPECT_EQ(0, nodes[0].parent);

    // createFolder answers an existing folder of the name, where "disk" stays 0.
    File_Node existing;
    handler_.createFolder(existing, userId(), 1, 0, "a-disk");
    EXPECT_EQ(nodes[0].id, existing.id);
    EXPECT_EQ(0, existing.extraType);
    File_Node computer;
    handler_.createFolder(computer, userId(), 1, 0, "b-computer");
    EXPECT_EQ(1, computer.extraType);
}

TEST_F(HandlerFixture, RemoteListingTakesUpTo1000Children) {
    const int64_t parent = folder(0, L"Many").id;
    for (int i = 0; i < 105; ++i) {
        folder(parent, L"f" + std::to_wstring(1000 + i));
    }
    std::vector<File_Node> nodes;
    handler_.listRemoteDir(nodes, parent, userId(), 1);
    ASSERT_EQ(105u, nodes.size());
    EXPECT_EQ("f1000", nodes.front().name);
    EXPECT_EQ("f1104", nodes.back().name);
}

TEST_F(HandlerFixture, RemoteListingFailuresAreLoggedAndEmpty) {
    std::vector<File_Node> nodes{File_Node()};
    handler_.listRemoteDir(nodes, 987654, userId(), 1);
    EXPECT_TRUE(nodes.empty());
    EXPECT_EQ(1u, countOf(log_.errorLines(), "list remote folder of 987654 failed."));

    nodes.assign(1, File_Node());
    handler_.listRemoteDir(nodes, 0, 424242, 1);
    EXPECT_TRUE(nodes.empty());
    EXPECT_EQ(1u, countOf(log_.errorLines(), "can not find usercontext of 424242."));
}

TEST_F(HandlerFixture, TeamSpaceCallsUseTheOwnersContext) {
    cloud::AccountRecord bob;
    ASSERT_EQ(0, store_->createAccount("bob", "Bob", "bob password", bob));
    cloud::TeamSpaceTable teams(store_);
    cloud::TeamSpaceRow team;
    ASSERT_EQ(0, teams.create("Research", "r", bob.id, team));
    bool added = false;
    ASSERT_EQ(0, teams.setMember(team.id, userId(), "member", "editor", added));

    File_Node made;
    handler_.createFolder(made, team.id, 2, 0, "Shared plans");
    ASSERT_GT(made.id, 0);
    std::vector<File_Node> nodes;
    handler_.listRemoteDir(nodes, 0, team.id, 2);
    EXPECT_EQ(std::vector<std::string>{"Shared plans"}, namesOf(nodes));
    handler_.listRemoteDir(nodes, 0, userId(), 1);
    EXPECT_TRUE(nodes.empty()) << "the user's own space is another space";
}

TEST_F(HandlerFixture, TeamSpacesOfAViewerAreLeftOut) {
    cloud::AccountRecord bob;
    ASSERT_EQ(0, store_->createAccount("bob", "Bob", "bob password", bob));
    cloud::TeamSpaceTable teams(store_);
    const std::vector<std::pair<std::string, std::string>> spaces = {
        {"Alpha", "editor"}, {"Beta", "viewer"},     {"Gamma", "uploader"},
        {"Delta", "Viewer"}, {"Epsilon", "viewers"},
    };
    for (const auto& space : spaces) {
        cloud::TeamSpaceRow row;
        ASSERT_EQ(0, teams.create(space.first, "d", bob.id, row));
        bool added = false;
        ASSERT_EQ(0, teams.setMember(row.id, userId(), "member", "viewer", added));
        // Roles outside the cloud's own list, as a newer server may send them.
        ASSERT_EQ(0, store_->transaction([&](sqlite3* db) {
            const std::string sql = "UPDATE team_members SET role='" + space.second +
                                    "' WHERE team_id=" + std::to_string(row.id) +
                                    " AND user_id=" + std::to_string(userId());
            return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        }));
    }
    std::vector<TeamSpace_Node> listed;
    handler_.listTeamspace(listed);
    std::vector<std::string> names;
    for (const TeamSpace_Node& node : listed) {
        names.push_back(node.name);
        EXPECT_GT(node.id, 0);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"Alpha", "Delta", "Epsilon", "Gamma"}), names);
}

TEST_F(HandlerFixture, FolderWithoutSyncClearsTheMarkAtTheTopLevelOnly) {
    const FILE_DIR_INFO top = folder(0, L"Office");
    const FILE_DIR_INFO inner = folder(top.id, L"Drafts");
    for (int64_t id : {top.id, inner.id}) {
        ASSERT_EQ(0, cloud::setSyncFlag(*store_, id, true));
    }
    // Both names exist, so each call answers the existing folder.
    File_Node answered;
    handler_.createFolderNoSync(answered, userId(), 1, 0, "Office", 0);
    EXPECT_EQ(top.id, answered.id);
    handler_.createFolderNoSync(answered, userId(), 1, top.id, "Drafts", 0);
    EXPECT_EQ(inner.id, answered.id);
    EXPECT_EQ(0, nodeInfo(top.id).flags & cloud::kSyncFlag);
    EXPECT_EQ(cloud::kSyncFlag, nodeInfo(inner.id).flags & cloud::kSyncFlag);

    File_Node made;
    handler_.createFolderNoSync(made, userId(), 1, 0, "This PC", 1);
    EXPECT_EQ(1, made.extraType);
    EXPECT_EQ(L"computer", nodeInfo(made.id).extraType);
}

TEST_F(HandlerFixture, FolderWithoutSyncOfAnotherExtraTypeCreatesNothing) {
    File_Node made;
    made.id = 5;
    handler_.createFolderNoSync(made, userId(), 1, 0, "Disk", 5);
    EXPECT_EQ(-1, made.id);
    std::vector<File_Node> nodes;
    handler_.listRemoteDir(nodes, 0, userId(), 1);
    EXPECT_TRUE(nodes.empty());
}

TEST_F(HandlerFixture, FolderFailuresAreLoggedWithTheName) {
    File_Node made;
    handler_.createFolder(made, userId(), 1, 987654, "Lost");
    EXPECT_EQ(-1, made.id);
    EXPECT_EQ(1u, countOf(log_.errorLines(), "create folder of Lost failed."));
}

TEST_F(HandlerFixture, NewNamesAndRenames) {
    const FILE_DIR_INFO docs = folder(0, L"Docs");
    folder(0, L"Taken");
    std::string name;
    handler_.getNewName(name, userId(), 1, 0, "Docs");
    EXPECT_FALSE(name.empty());
    EXPECT_NE("Docs", name);
    handler_.getNewName(name, userId(), 1, 0, "Fr\xc3\xbche");
    EXPECT_EQ("Fr\xc3\xbche", name) << "a free name comes back as it was, in UTF-8";
    handler_.getNewName(name, userId(), 1, 987654, "x");
    EXPECT_EQ("", name);
    EXPECT_EQ(1u, countOf(log_.errorLines(), "get new name of 987654 failed."));

    EXPECT_EQ(0, handler_.renameFolder(userId(), 1, docs.id, "Papers"));
    EXPECT_EQ(L"Papers", nodeInfo(docs.id).name);
    EXPECT_EQ(SyncFileSystemMgr::kNameConflict,
              handler_.renameFolder(userId(), 1, docs.id, "Taken"));
    EXPECT_EQ(1u, countOf(log_.errorLines(), "rename folder of Taken failed."));
}

TEST_F(HandlerFixture, NamesHoldingNulAreRefused) {
    const FILE_DIR_INFO docs = folder(0, L"Docs");
    const std::string cut("a\0b", 3);
    File_Node made;
    handler_.createFolder(made, userId(), 1, 0, cut);
    EXPECT_EQ(-1, made.id);
    handler_.createFolderNoSync(made, userId(), 1, 0, cut, 0);
    EXPECT_EQ(-1, made.id);
    std::string name = "kept";
    handler_.getNewName(name, userId(), 1, 0, cut);
    EXPECT_EQ("", name);
    EXPECT_EQ(-1000, handler_.renameFolder(userId(), 1, docs.id, std::string("ren\0/../x", 10)));
    EXPECT_EQ(L"Docs", nodeInfo(docs.id).name);
    EXPECT_EQ(-1000, handler_.addFullBackup(std::string("C:\\a\0b", 6)));
    std::vector<File_Node> nodes;
    handler_.listRemoteDir(nodes, 0, userId(), 1);
    ASSERT_EQ(1u, nodes.size()) << "nothing was made under the cut name";
    EXPECT_EQ("Docs", nodes[0].name);
}

TEST_F(HandlerFixture, PathNameJoinsTheFolderPathAndTheName) {
    const int64_t projects = folder(0, L"Projects").id;
    const int64_t year = folder(projects, L"2026").id;
    std::string text;
    handler_.GetPathName(text, year);
    EXPECT_EQ("\\Projects\\2026", text);
    handler_.GetPathName(text, 987654);
    EXPECT_EQ("", text) << "a node that is gone has no path";
}

TEST_F(HandlerFixture, LocalListingGivesTheFolderChildren) {
    localFile("docs/a.txt", "a");
    localFile("docs/inner/b.txt", "b");
    std::vector<File_Node> nodes;
    handler_.listLocalDir(nodes, "C:\\docs");
    std::vector<std::string> names = namesOf(nodes);
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"a.txt", "inner"}), names);
    for (const File_Node& node : nodes) {
        EXPECT_EQ(0, node.extraType);
    }

    handler_.listLocalDir(nodes, "C:\\missing");
    EXPECT_TRUE(nodes.empty());
    EXPECT_EQ(1u, countOf(log_.errorLines(), "list local folder of C:\\missing failed."));
}

// ---------------------------------------------------------------------------------------
// Links, notifications, status

TEST_F(HandlerFixture, ShareLinkAnswersTheAddress) {
    const int64_t id = folder(0, L"Public").id;
    std::string url;
    handler_.createShareLink(url, id);
    EXPECT_NE(std::string::npos, url.find("/p/")) << url;
    handler_.createShareLink(url, 987654);
    EXPECT_EQ("", url);
    EXPECT_EQ(1u, countOf(log_.errorLines(), "create share link of 987654 failed."));
}

TEST_F(HandlerFixture, MessagesPassAnyCodeWithTheTextsInWideForm) {
    EXPECT_EQ(0, handler_.sendMessage(4711, "a", "b",
                                      "Gr\xc3\xbc\xc3\x9f"
                                      "e",
                                      "d", "e"));
    const std::vector<NotifyCommand> sent = commands_.commands();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(4711, sent[0].code);
    EXPECT_EQ(L"a", sent[0].p0);
    EXPECT_EQ(L"b", sent[0].p1);
    EXPECT_EQ(L"Gr\u00fc\u00dfe", sent[0].p2);
    EXPECT_EQ(L"d", sent[0].p3);
    EXPECT_EQ(L"e", sent[0].p4);
    EXPECT_EQ(L"", sent[0].p5 + sent[0].p6);
}

TEST_F(HandlerFixture, StatusIdAndNotifyReceivers) {
    EXPECT_EQ(userId(), handler_.getCurrentUserId());
    ASSERT_EQ(0, ctx()->getWorkmodeMgr()->setWorkMode(WorkModeMgr::kPaused));
    EXPECT_EQ(3, handler_.getServiceStatus()) << "the work mode, unchanged";
    ASSERT_EQ(0, ctx()->getWorkmodeMgr()->setWorkMode(WorkModeMgr::kOnline));
    EXPECT_EQ(0, handler_.getServiceStatus());
    EXPECT_EQ(0, handler_.addNotify(0x77));
    EXPECT_EQ(0, handler_.removeNotify(0x77));
}

// ---------------------------------------------------------------------------------------
// Whole-machine backup checks

class BackupCheckTest : public HandlerFixture {
protected:
    void refuseAttributes(uint32_t attributes) {
        Configure record = ctx()->getConfigureMgr()->getConfigure();
        record.backupDisabledAttributes = attributes;
        ctx()->getConfigureMgr()->setConfigure(record);
    }
};

TEST_F(BackupCheckTest, EveryLevelBelowTheDriveMustPass) {
    localFile("Users/a/notes.txt", "n");
    localFile("Windows/x/y.txt", "y");
    localFile("docs/locked.txt", "l");
    ASSERT_NE(FALSE, SetFileAttributesW(L"C:\\docs\\locked.txt", FILE_ATTRIBUTE_READONLY));
    refuseAttributes(FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY);
    struct Case {
        const char* path;
        bool expected;
        const char* logged;  // the line's text, or null for no line
    } cases[] = {
        {"", false, "invalid param."},
        {"a", false, "invalid param."},
        {"C", false, "invalid param."},
        {"C:", false, "invalid param."},
        {"C:docs", false, "invalid param."},
        {"\\docs", false, "invalid param."},
        {"C:\\", true, nullptr},
        {"Q:\\", false, "get id failed, open handle failed. path:Q:\\"},
        {"Q:\\Users", false, "get id failed, open handle failed. path:Q:\\Users"},
        {"C:\\Users\\a", true, nullptr},
        {"C:\\Users\\a\\notes.txt", true, nullptr},
        {"C:\\Windows\\x", false, "isBackupDisable path:C:\\Windows"},
        {"C:\\missing\\a", false, "get id failed, open handle failed. path:C:\\missing"},
        {"C:\\docs\\locked.txt", false, "isBackupDisableAttr. path:C:\\docs\\locked.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const size_t before = log_.errorLines().size();
        EXPECT_EQ(c.expected, handler_.needAddFullBackup(c.path));
        const std::vector<std::string> errors = log_.errorLines();
        ASSERT_EQ(before + (c.logged ? 1 : 0), errors.size());
        if (c.logged) {
            EXPECT_NE(std::string::npos, errors.back().find(c.logged)) << errors.back();
        }
        // A NUL would cut the path before a level that fails.
        EXPECT_FALSE(handler_.needAddFullBackup(std::string(c.path) + std::string("\0\\x", 3)));
    }
}

// ---------------------------------------------------------------------------------------
// Adding a path to the whole-machine backup, with the process's engine

class AddFullBackupTest : public HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        Configure record = ctx()->getConfigureMgr()->getConfigure();
        record.backupDbFolder = L"C:\\backupdb";
        ctx()->getConfigureMgr()->setConfigure(record);
        for (const char* folder : {"backupdb/", "Users/a/cache/", "Users/a/tmp/", "docs/"}) {
            localFile(std::string(folder) + "keep.txt", "k");
        }
    }

    void TearDown() override {
        VaultineMgr::releaseInstance();
        HandlerFixture::TearDown();
    }

    VaultineMgr* engine() { return VaultineMgr::getInstance(ctx()); }

    void selection(std::set<std::wstring>& included, std::set<std::wstring>& excluded) {
        included.clear();
        excluded.clear();
        ASSERT_EQ(0, engine()->getPathInfo(included, excluded));
    }

    orvane::testing::InstallFolder install_;
};

TEST_F(AddFullBackupTest, TheFirstPathStartsATaskUnderTheDefaultRootFolder) {
    ASSERT_EQ(0, handler_.addFullBackup("C:\\docs"));
    std::set<std::wstring> included, excluded;
    selection(included, excluded);
    EXPECT_EQ(std::set<std::wstring>{L"C:\\docs"}, included);
    EXPECT_TRUE(excluded.empty());

    const std::string expected =
        "Backup of " + wideToUtf8(ctx()->getUserInfoMgr()->getDeviceName());
    std::vector<File_Node> top;
    handler_.listRemoteDir(top, 0, userId(), 1);
    EXPECT_EQ(std::vector<std::string>{expected}, namesOf(top));
}

TEST_F(AddFullBackupTest, AnExcludedPathMovesToTheIncludeList) {
    ASSERT_EQ(0, engine()->setBackupTask({L"C:\\Users\\a"},
                                         {L"C:\\Users\\a\\cache", L"C:\\Users\\a\\tmp"}, 0,
                                         L"_08:30", L"Desk"));
    ASSERT_EQ(0, handler_.addFullBackup("C:\\Users\\a\\cache"));
    std::set<std::wstring> included, excluded;
    selection(included, excluded);
    EXPECT_EQ(std::set<std::wstring>{L"C:\\Users\\a\\tmp"}, excluded);
    EXPECT_EQ(1u, included.count(L"C:\\Users\\a"));

    ASSERT_EQ(0, handler_.addFullBackup("C:\\docs"));
    selection(included, excluded);
    EXPECT_EQ(1u, included.count(L"C:\\docs"));
    EXPECT_EQ(1u, included.count(L"C:\\Users\\a"));
    EXPECT_EQ(std::set<std::wstring>{L"C:\\Users\\a\\tmp"}, excluded);

    std::vector<File_Node> top;
    handler_.listRemoteDir(top, 0, userId(), 1);
    EXPECT_EQ(std::vector<std::string>{"Desk"}, namesOf(top)) << "the task keeps its root folder";
}

}  // namespace
}  // namespace courivo::testing
