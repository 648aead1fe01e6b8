#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/LastError.h"
#include "platform/win32/RemoteWindows.h"
#include "platform/win32/Threads.h"
#include "platform/win32/Window.h"
#include "platform/win32/tests/ChildProcess.h"
#include "testing/TestEnvironment.h"

namespace {

const std::string kPayload = "NotifyCommand 2071";
constexpr LRESULT kAnswer = 77;

struct Received {
    ULONG_PTR dwData = 0;
    std::string bytes;
    DWORD thread = 0;
    int count = 0;
};
Received g_received;

LRESULT receiverProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COPYDATA) {
        auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        g_received.dwData = data->dwData;
        g_received.bytes.assign(static_cast<const char*>(data->lpData), data->cbData);
        g_received.thread = GetCurrentThreadId();
        g_received.count++;
        return kAnswer;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class RemoteWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW wc{};
        wc.lpfnWndProc = receiverProc;
        wc.lpszClassName = L"RemoteReceiver";
        RegisterClassW(&wc);
        hwnd_ = CreateWindowExW(0, L"RemoteReceiver", L"Orvane Desk", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
        ASSERT_TRUE(IsWindow(hwnd_));
    }

    // Runs request on another thread while this one, the window's, keeps pumping.
    template <class Fn>
    auto fromAnotherThread(Fn request) {
        decltype(request()) answer{};
        std::atomic<bool> done{false};
        std::thread sender([&] {
            answer = request();
            done = true;
        });
        while (!done) win32::pumpPendingMessages();
        sender.join();
        return answer;
    }

    HWND hwnd_ = nullptr;
};

TEST_F(RemoteWindowsTest, CopyDataReachesTheWindowOnItsThreadAndAnswers) {
    DWORD handle = win32::publishWindow(hwnd_);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(win32::publishWindow(hwnd_), handle);
    EXPECT_TRUE(win32::isPublishedWindowAlive(handle));
    LRESULT result = 0;
    BOOL ok = fromAnotherThread([&] {
        COPYDATASTRUCT data{2071, static_cast<DWORD>(kPayload.size()), const_cast<char*>(kPayload.data())};
        return win32::copyDataToPublishedWindow(handle, data, &result);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(result, kAnswer);
    EXPECT_EQ(g_received.dwData, 2071u);
    EXPECT_EQ(g_received.bytes, kPayload);
    EXPECT_EQ(g_received.thread, GetCurrentThreadId());
    // The socket is the owner's alone.
    struct stat st {};
    std::string path = win32::runtimeFolder() + "/window-" + std::to_string(handle) + ".sock";
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);
}

TEST_F(RemoteWindowsTest, ShowBringsTheWindowUpAndQuitEndsItsLoop) {
    DWORD handle = win32::publishWindow(hwnd_);
    EXPECT_FALSE(IsWindowVisible(hwnd_));
    EXPECT_TRUE(fromAnotherThread([&] { return win32::showPublishedWindow(handle); }));
    EXPECT_TRUE(IsWindowVisible(hwnd_));
    EXPECT_EQ(GetForegroundWindow(), hwnd_);
    ShowWindow(hwnd_, SW_MINIMIZE);
    EXPECT_TRUE(fromAnotherThread([&] { return win32::showPublishedWindow(handle); }));
    EXPECT_FALSE(IsIconic(hwnd_));

    EXPECT_TRUE(win32::quitPublishedWindow(handle, 5));
    MSG msg;
    EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 5u);
}

TEST_F(RemoteWindowsTest, RefusedAndGoneHandlesFail) {
    DWORD handle = win32::publishWindow(hwnd_);
    std::vector<char> huge(win32::kMaxCopyDataBytes + 1, 'x');
    COPYDATASTRUCT tooBig{1, static_cast<DWORD>(huge.size()), huge.data()};
    EXPECT_FALSE(win32::copyDataToPublishedWindow(handle, tooBig, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    // A peer that sends nonsense is dropped; the next request is served.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = win32::runtimeFolder() + "/window-" + std::to_string(handle) + ".sock";
    std::strcpy(address.sun_path, path.c_str());
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    const char junk[] = "GET / HTTP/1.0\r\n\r\n";
    ASSERT_GT(::send(fd, junk, sizeof(junk), MSG_NOSIGNAL), 0);
    char answer = 0;
    EXPECT_LE(::recv(fd, &answer, 1, 0), 0);  // closed (or reset) without an answer
    ::close(fd);
    EXPECT_TRUE(fromAnotherThread([&] { return win32::showPublishedWindow(handle); }));

    DestroyWindow(hwnd_);
    EXPECT_FALSE(win32::isPublishedWindowAlive(handle));
    EXPECT_FALSE(win32::showPublishedWindow(handle));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(orvane::testing::fileExists(path));
    EXPECT_FALSE(win32::quitPublishedWindow(12345, 0));
    EXPECT_EQ(win32::publishWindow(hwnd_), 0u);
}

TEST_F(RemoteWindowsTest, ARuntimeFolderThatIsALinkIsNeverUsed) {
    orvane::testing::TempDir dir("runtime");
    std::string link = dir.file("link");
    ASSERT_EQ(::symlink(dir.path().c_str(), link.c_str()), 0);
    orvane::testing::setEnv("ORVANE_RUNTIME_DIR", link.c_str());
    EXPECT_TRUE(win32::runtimeFolder().empty());
    EXPECT_EQ(win32::publishWindow(hwnd_), 0u);
    std::string open = dir.file("open");
    ASSERT_EQ(::mkdir(open.c_str(), 0755), 0);
    orvane::testing::setEnv("ORVANE_RUNTIME_DIR", open.c_str());
    EXPECT_EQ(win32::runtimeFolder(), open);
    struct stat st {};
    ASSERT_EQ(::stat(open.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(RemoteWindowsTest, AnotherProcessReachesThePublishedWindow) {
    DWORD handle = win32::publishWindow(hwnd_);
    pid_t child = win32::testing::spawnTest("RemoteWindowsChild.DISABLED_SendsCopyData",
                                            {"PEER_RUNTIME_DIR=" + win32::runtimeFolder(),
                                             "PEER_HANDLE=" + std::to_string(handle)});
    ASSERT_GT(child, 0);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) win32::pumpPendingMessages();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(g_received.count, 1);
    EXPECT_EQ(g_received.bytes, kPayload);
}

// Runs in the child process of the test above.
TEST(RemoteWindowsChild, DISABLED_SendsCopyData) {
    const char* runtime = std::getenv("PEER_RUNTIME_DIR");
    const char* handle = std::getenv("PEER_HANDLE");
    ASSERT_TRUE(runtime && handle);
    orvane::testing::setEnv("ORVANE_RUNTIME_DIR", runtime);
    COPYDATASTRUCT data{7, static_cast<DWORD>(kPayload.size()), const_cast<char*>(kPayload.data())};
    LRESULT result = 0;
    ASSERT_TRUE(win32::copyDataToPublishedWindow(static_cast<DWORD>(std::stoul(handle)), data, &result));
    EXPECT_EQ(result, kAnswer);
}

}  // namespace
