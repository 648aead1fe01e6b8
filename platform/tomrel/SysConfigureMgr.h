#pragma once
// What the backup never takes: system folders of the host and files with refused
// attributes. Thread-safe.
#include <cstdint>
#include <string>

class SysConfigureMgr {
public:
    virtual ~SysConfigureMgr() = default;

    // True when the path (Windows form) must not be backed up.
    virtual bool isBackupDisable(const std::wstring& path) = 0;
    // True when a file with these attributes must not be backed up (reparse points by
    // default; the configuration can name more).
    virtual bool isBackupDisableAttr(uint32_t attributes) = 0;
};
