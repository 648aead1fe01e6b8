#include "platform/tomrel/NotifyMgr.h"

#include "platform/tomrel/CommandBlock.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/tomrel/internal/ProcessManagers.h"
#include "platform/win32/Messages.h"

namespace tomrel {
namespace {

class NotifyMgrImpl : public NotifyMgr {
public:
    int notify(NotifyCommand& command) override {
        std::vector<int64_t> windows;
        std::vector<NotifyReceiver*> receivers;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            windows = windows_;
            receivers = receivers_;
        }
        bool delivered = false;
        for (NotifyReceiver* receiver : receivers) {
            receiver->onNotify(command);
            delivered = true;
        }
        if (!windows.empty()) {
            std::vector<char16_t> block = encodeCommandBlock(command);
            COPYDATASTRUCT data;
            data.dwData = static_cast<ULONG_PTR>(command.code);
            data.cbData = static_cast<DWORD>(block.size() * sizeof(char16_t));
            data.lpData = block.data();
            for (int64_t window : windows) {
                HWND hwnd = reinterpret_cast<HWND>(static_cast<intptr_t>(window));
                // Never waits for the window's thread: that thread may be joining this one.
                if (win32::sendNotifyCopyData(hwnd, 0, data)) {
                    delivered = true;
                }
            }
        }
        return delivered ? 0 : kNoReceiver;
    }

    int addNotify(int64_t windowHandle) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (std::find(windows_.begin(), windows_.end(), windowHandle) == windows_.end()) {
            windows_.push_back(windowHandle);
        }
        return 0;
    }

    int removeNotify(int64_t windowHandle) override {
        std::lock_guard<std::mutex> lock(mutex_);
        windows_.erase(std::remove(windows_.begin(), windows_.end(), windowHandle), windows_.end());
        return 0;
    }

    int addReceiver(NotifyReceiver* receiver) override {
        if (receiver == nullptr) {
            return -1000;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        if (std::find(receivers_.begin(), receivers_.end(), receiver) == receivers_.end()) {
            receivers_.push_back(receiver);
        }
        return 0;
    }

    int removeReceiver(NotifyReceiver* receiver) override {
        std::lock_guard<std::mutex> lock(mutex_);
        receivers_.erase(std::remove(receivers_.begin(), receivers_.end(), receiver),
                         receivers_.end());
        return 0;
    }

private:
    std::mutex mutex_;
    std::vector<int64_t> windows_;
    std::vector<NotifyReceiver*> receivers_;
};

}  // namespace

std::unique_ptr<NotifyMgr> makeNotifyMgr() { return std::make_unique<NotifyMgrImpl>(); }

}  // namespace tomrel
