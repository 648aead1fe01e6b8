#pragma once
// The service state of the library. Thread-safe.
class WorkModeMgr {
public:
    enum : int { kOnline = 0, kOffline = 1, kError = 2, kPaused = 3, kUninitialised = 4 };

    virtual ~WorkModeMgr() = default;

    // Decides the mode from the cloud's state; writes it to `mode` when not null. 0 when
    // the manager is ready.
    virtual int init(int* mode) = 0;
    // kOnline .. kUninitialised.
    virtual int getWorkMode() = 0;
    // Forces a mode (tests, pausing); kUninitialised..kOnline only, else -1000.
    virtual int setWorkMode(int mode) = 0;
};
