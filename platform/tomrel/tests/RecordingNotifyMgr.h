#pragma once
// A notification manager that only keeps the commands sent through it, in order; it has
// no receivers and delivers nothing. Interface thread only.
#include <cstdint>
#include <vector>

#include "platform/tomrel/NotifyMgr.h"

namespace tomrel::testing {

class RecordingNotifyMgr : public NotifyMgr {
public:
    int notify(NotifyCommand& command) override {
        commands.push_back(command);
        return 0;
    }
    int addNotify(int64_t) override { return 0; }
    int removeNotify(int64_t) override { return 0; }
    int addReceiver(NotifyReceiver*) override { return 0; }
    int removeReceiver(NotifyReceiver*) override { return 0; }

    std::vector<NotifyCommand> commands;
};

}  // namespace tomrel::testing
