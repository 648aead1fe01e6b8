#pragma once
// Delivers NotifyCommand records to the desktop program's main window (as WM_COPYDATA,
// dwData = code, seven slots of 32,768 UTF-16 units at byte i * 0x10000) and to in-process
// receivers. Thread-safe; receivers are called on the notifying thread.
#include <cstdint>

#include "platform/tomrel/TomrelRecords.h"

class NotifyReceiver {
public:
    virtual ~NotifyReceiver() = default;
    virtual void onNotify(const NotifyCommand& command) = 0;
};

class NotifyMgr {
public:
    enum : int { kNoReceiver = -1 };

    virtual ~NotifyMgr() = default;

    // Hands the command to every window and receiver registered; 0 when at least one took
    // it, kNoReceiver when none is registered. A window of the calling thread handles it
    // before this returns; a window of another thread gets a copy in its queue, handled
    // when its thread next looks at its messages, so the caller never waits for it.
    virtual int notify(NotifyCommand& command) = 0;
    // Registers or drops a window (its handle as a 64-bit number). 0 on success.
    virtual int addNotify(int64_t windowHandle) = 0;
    virtual int removeNotify(int64_t windowHandle) = 0;
    // In-process receivers (not owned; removed before they die).
    virtual int addReceiver(NotifyReceiver* receiver) = 0;
    virtual int removeReceiver(NotifyReceiver* receiver) = 0;
};
