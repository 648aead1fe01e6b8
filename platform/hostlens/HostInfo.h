#pragma once
// What the host tells about itself. Plain value; texts are wide.
#include <cstdint>
#include <string>

struct HostInfo {
    std::wstring hostName;
    std::wstring userName;
    std::wstring osName;       // "Linux"
    std::wstring osVersion;    // the kernel release
    std::wstring machine;      // "x86_64"
    uint32_t processorCount = 0;
    uint64_t memoryBytes = 0;  // physical memory
};
