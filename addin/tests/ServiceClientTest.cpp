// The add-in's two clients of the local service: failure values, the port read, the
// checks that send nothing, the listener's owner, time-outs and one call at a time.
#include <gtest/gtest.h>

#include <thrift/transport/TServerSocket.h>

#include <atomic>
#include <future>
#include <thread>

#include "addin/CommonFileDailogThriftClient.h"
#include "addin/QuillaneThriftClient.h"
#include "addin/tests/StubService.h"
#include "platform/win32/SocketOwner.h"

namespace {

using namespace quillane::testing;
using Orvane::CommonFileDailogThriftClient;
using Orvane::QuillaneThriftClient;
using Orvane::ServiceConnection;

// Each use goes back through getInstance(), so no test holds a pointer of its own. The two clients
// have separate connection() objects with separate counters, which is why a count read from
// client() leaves out calls made through picker().
QuillaneThriftClient& client() { return *QuillaneThriftClient::getInstance(); }
CommonFileDailogThriftClient& picker() { return *CommonFileDailogThriftClient::getInstance(); }

// Every operation's failure value when the call does not get through.
void expectEveryCallFails() {
    EXPECT_EQ(-1, client().getServiceStatus());
    EXPECT_EQ(-1, client().getCurrentUserId());
    // The text is preset so that an untouched output can be told from one that was emptied; a
    // failed GetPathName must leave it alone.
    std::wstring path = L"kept";
    EXPECT_EQ(-1, client().GetPathName(5, path));
    EXPECT_EQ(L"kept", path);
    // A call that returns a folder has no result code, so the failure sits in the id while name
    // and size keep their empty values.
    auto folder = client().createFolderNoSync(7, 1, 0, L"Office", 0);
    EXPECT_EQ(-1, folder.id);
    EXPECT_TRUE(folder.name.empty());
    EXPECT_EQ(0, folder.size);
    EXPECT_EQ(-1, client().uploadOffice(L"C:\\a.docx", 0, L"g"));
    OrvaneThriftService::TransTask_RootNode task;
    EXPECT_EQ(-1, client().getTask(L"g", task));
    EXPECT_EQ(-1, client().isTaskExist(L"g"));
    EXPECT_EQ(-1, client().delTask(L"g"));
    std::vector<OrvaneThriftService::File_Node> nodes;
    EXPECT_EQ(-1, picker().listRemoteDir(nodes, 0, 7, 1));
    // Here an empty text is the failure value, since getNewName returns no code.
    EXPECT_EQ(L"", picker().getNewName(7, 1, 0, L"New folder"));
    EXPECT_EQ(-1, picker().createFolder(7, 1, 0, L"x").id);
    EXPECT_EQ(-1, picker().renameFolder(7, 1, 3, L"x"));
}

TEST(ServiceClientTest, ThePortTextIsReadUpToItsFirstNonDigit) {
    // The texts start with a zero to show that this switches neither to octal nor to hexadecimal:
    // "051234" gives 51234, "0x12" stops at the x and gives 0, and "0123abc" gives 123.
    const std::pair<const wchar_t*, int> cases[] = {
        {L"051234", 51234}, {L"0", 0}, {L"0x12", 0}, {L"0 12", 0}, {L"0123abc", 123}, {L"0-5", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.second, ServiceConnection::parsePortText(c.first)) << c.first;
}

TEST(ServiceClientTest, WithoutAPortNoConnectionIsTriedAndTheRegistryCodeStaysInside) {
    // No port has been written in this test, so the lookup itself fails. The operations turn that
    // into their own failure values, while connectService(), called directly below, still returns
    // the registry's code 2.
    expectEveryCallFails();
    EXPECT_EQ(2, client().connection().connectService());  // the registry's "not found"
    // Counts of zero after the twelve calls above show that the failure came before a socket was
    // tried.
    EXPECT_EQ(0, client().connection().connectionsOpened());
    EXPECT_EQ(0, picker().connection().connectionsOpened());
}

TEST(ServiceClientTest, AnEmptyPortOrOneNobodyListensOnFails) {
    // Unlike in the test before, the registry value exists here but holds no digits.
    writePort(L"");
    EXPECT_EQ(-1, client().getServiceStatus());
    // A port that served once and whose service is gone.
    int stale = 0;
    {
        // Port 0 lets the system choose a free port, whose number is known after listen(). It has
        // to be copied before close(), and the socket must be gone before the clients try the
        // number.
        apache::thrift::transport::TServerSocket socket("127.0.0.1", 0);
        socket.listen();
        stale = socket.getPort();
        socket.close();
    }
    writePort(std::to_wstring(stale));
    expectEveryCallFails();
}

class ServedClientTest : public StubServiceFixture {};

TEST_F(ServedClientTest, AnswersComeBackAndTextsCrossAsUtf8) {
    // The answers are plain fields read by the server's threads without a lock, so they are filled
    // in before serve() starts those threads.
    handler_->status = 3;
    handler_->pathName = "\\Office\\Bücher";
    handler_->newName = "Neuer Ordner (2)";
    handler_->folderIds = {{"Bücher", 44}};
    OrvaneThriftService::File_Node child;
    child.id = 9;
    child.name = "Ablage";
    handler_->listing = {child};
    handler_->task.group = "g";
    handler_->task.status = 2;
    // A negative answer of the service has to reach the caller unchanged, so that -9301 stays
    // distinct from the -1 of a call that did not get through.
    handler_->taskExists = -9301;
    serve();

    EXPECT_EQ(3, client().getServiceStatus());
    EXPECT_EQ(7, client().getCurrentUserId());
    std::wstring path = L"old";
    // The result code and the text travel separately: 0 reports success and the old text in path
    // is replaced.
    EXPECT_EQ(0, client().GetPathName(12, path));
    EXPECT_EQ(L"\\Office\\Bücher", path);
    EXPECT_EQ(44, client().createFolderNoSync(7, 1, 3, L"Bücher", 1).id);
    EXPECT_EQ(0, client().uploadOffice(L"C:\\Docs\\Bericht.docx", 0, L"g"));
    OrvaneThriftService::TransTask_RootNode task;
    EXPECT_EQ(0, client().getTask(L"g", task));
    EXPECT_EQ(2, task.status);
    EXPECT_EQ(-9301, client().isTaskExist(L"g"));
    EXPECT_EQ(0, client().delTask(L"g"));
    std::vector<OrvaneThriftService::File_Node> nodes;
    EXPECT_EQ(0, picker().listRemoteDir(nodes, 4, 7, 1));
    ASSERT_EQ(1u, nodes.size());
    EXPECT_EQ("Ablage", nodes[0].name);
    EXPECT_EQ(L"Neuer Ordner (2)", picker().getNewName(7, 1, 4, L"Neuer Ordner"));
    EXPECT_EQ(44, picker().createFolder(7, 1, 4, L"Bücher").id);
    EXPECT_EQ(0, picker().renameFolder(7, 1, 9, L"Ablage 2"));

    // The whole record is compared in order, so a lost, repeated or reordered call fails the test.
    // Some entries are shorter than the argument lists: the stub notes no user id or type for
    // getNewName, createFolder and renameFolder.
    const std::vector<std::string> expected = {
        "getServiceStatus", "getCurrentUserId", "GetPathName 12", "createFolderNoSync 7 1 3 Bücher 1",
        "uploadOffice C:\\Docs\\Bericht.docx 0 g", "getTask g", "isTaskExist g", "delTask g",
        "listRemoteDir 4 7 1", "getNewName 4 Neuer Ordner", "createFolder 4 Bücher", "renameFolder 9 Ablage 2",
    };
    EXPECT_EQ(expected, handler_->calls());
    // Eight of the twelve calls went through client(); the other four belong to the picker's own
    // counter.
    EXPECT_EQ(8, client().connection().connectionsOpened());  // one connection per call
}

TEST_F(ServedClientTest, RefusedInputSendsNothing) {
    serve();
    OrvaneThriftService::TransTask_RootNode task;
    // The code -1000 means that the arguments were refused, unlike the -1 of a failed connection.
    // A parent id of -1 is refused, while 0 is a usable parent, as the upload in the test above
    // shows.
    EXPECT_EQ(-1000, client().uploadOffice(L"", 0, L"g"));
    EXPECT_EQ(-1000, client().uploadOffice(L"C:\\a.docx", -1, L"g"));
    EXPECT_EQ(-1000, client().getTask(L"", task));
    EXPECT_EQ(-1000, client().isTaskExist(L""));
    // Deleting a task without a name has nothing to do and counts as success, so its result
    // differs from that of the other refused calls.
    EXPECT_EQ(0, client().delTask(L""));
    EXPECT_EQ(0, client().connection().connectionsOpened());
    EXPECT_TRUE(handler_->calls().empty());
}

TEST_F(ServedClientTest, EmptyAnswersKeepWhatTheCallerHad) {
    serve();  // no path name, a task without a group
    std::wstring path = L"\\kept";
    // The call succeeds with 0 although the service had no text to give; a caller that needs to
    // know must compare the path, not the result.
    EXPECT_EQ(0, client().GetPathName(3, path));
    EXPECT_EQ(L"\\kept", path);
    OrvaneThriftService::TransTask_RootNode task;
    // The service does answer, but a task whose group is empty is taken as no task and ends in the
    // same -1 as a failed call.
    EXPECT_EQ(-1, client().getTask(L"g", task));
}

TEST_F(ServedClientTest, AListenerOfAnotherUserCountsAsNoServiceAndHearsNothing) {
    serve();
    // A real listener is running at this point; only the verdict on who owns it is replaced.
    // Without serve() the calls would fail for want of a service and prove nothing about the owner
    // check.
    win32::setPeerOwnerLookup([](int) { return win32::PeerOwner::OtherUser; });
    EXPECT_EQ(-1, client().getServiceStatus());
    EXPECT_EQ(-1, client().uploadOffice(L"C:\\a.docx", 0, L"g"));
    // The override lies outside the fixture, so it has to be taken back here. The record is
    // checked before the last call, which does reach the handler and would add an entry.
    win32::resetPeerOwnerLookup();
    EXPECT_TRUE(handler_->calls().empty());
    EXPECT_EQ(0, client().getServiceStatus());  // the own service again
}

TEST_F(ServedClientTest, ARestartedServiceOnANewPortIsReachedByTheNextCall) {
    serve();
    EXPECT_EQ(0, client().getServiceStatus());
    // The second serve() builds a new service around the same handler. A client that held on to
    // the port or connection of its first call would fail the last expectation.
    service_->stopService();
    EXPECT_EQ(-1, client().getServiceStatus());
    serve();
    EXPECT_EQ(0, client().getServiceStatus());
}

TEST(ServiceClientTest, AServiceThatNeverAnswersCostsOneTimeOut) {
    // Accepts connections (the kernel's backlog) but never reads or answers.
    apache::thrift::transport::TServerSocket socket("127.0.0.1", 0);
    // Nothing calls accept(), yet the connect succeeds because the kernel completes it. The client
    // therefore gets as far as waiting for an answer, which is the wait being tested.
    socket.listen();
    writePort(std::to_wstring(socket.getPort()));
    Orvane::ServiceTimeouts timeouts;
    // Only the receive limit is shortened, so each of the two calls below gives up after about 200
    // ms. The socket stays open until both have returned, or the second would meet a refused
    // connection instead.
    timeouts.receiveMs = 200;
    client().connection().setTimeouts(timeouts);
    EXPECT_EQ(-1, client().getServiceStatus());
    EXPECT_EQ(-1, client().getCurrentUserId());  // the next call starts clean
    socket.close();
}

// A handler whose status call waits until the test lets it go.
class BlockingHandler : public StubHandler {
public:
    // Works for one call per handler: a second one would throw, since a promise can be set once
    // and hands out its future once. The flag goes up before entered is set, so a test that has
    // waited for entered knows that inStatus is true.
    int32_t getServiceStatus() override {
        inStatus = true;
        entered.set_value();
        release.get_future().wait();
        inStatus = false;
        return 0;
    }
    int64_t getCurrentUserId() override {
        // Samples the flag on arrival: it is true only if this call is served while the status
        // call is still waiting.
        overlapped = inStatus.load();
        return 7;
    }
    std::atomic<bool> inStatus{false};
    std::atomic<bool> overlapped{false};
    std::promise<void> entered;
    std::promise<void> release;
};

TEST_F(ServedClientTest, ASecondCallerWaitsUntilTheFirstCallEnded) {
    auto handler = std::make_shared<BlockingHandler>();
    serve(handler);
    std::thread first([] { client().getServiceStatus(); });
    // Once the handler has been entered, the first call is under way in the client, so the second
    // thread cannot get ahead of it.
    handler->entered.get_future().wait();
    // This promise shows that the second thread runs, not that its call has begun; the pause below
    // gives the call time to reach the client's lock.
    std::promise<void> secondStarted;
    std::thread second([&] {
        secondStarted.set_value();
        EXPECT_EQ(7, client().getCurrentUserId());
    });
    secondStarted.get_future().wait();
    // The server has a second worker free; only the client's lock keeps the call back.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The release has to come before the joins, as the first thread is waiting for this answer and
    // the second for the first.
    handler->release.set_value();
    first.join();
    second.join();
    EXPECT_FALSE(handler->overlapped.load());
}

}  // namespace
