#pragma once
// The port rendezvous: the service publishes the loopback port it listens on in the
// registry, where the office add-in reads it before every call.
//
// Format: HKEY_CURRENT_USER "CLSID\{8E2A4F61-D39C-4B05-9A7E-3F5C1D28B6E4}", value "Port",
// REG_SZ, the port as plain decimal digits in UTF-16 with the terminating NUL counted.
// The value is written at every try of a start and never deleted. The store lives in the
// user's private registry folder (mode 0700), so no other user can read or move it.
//
// Thread-safe: the registry calls are.
#include <string>

#include "foundation/DesktopNames.h"
#include "platform/win32/Registry.h"

class ServicePortRendezvous {
public:
    static constexpr const wchar_t* kKey = Orvane::kServicePortKey;
    static constexpr const wchar_t* kValueName = Orvane::kServicePortValue;
    static constexpr int kMinPort = 9999;
    static constexpr int kMaxPort = 65535;

    // A port from a random number: number mod 55537 + 9999, so always in range.
    static int portFromRandom(unsigned int number);
    // A port from the kernel's random source (rand_s); 9999 if the source fails.
    static int drawPort();
    // Writes the value under kKey; the registry's error code (0 on success).
    static LSTATUS publish(int port);
    // Reads the published port; the registry's error code, ERROR_INVALID_DATA when the
    // value is not a decimal number in range (port is then left alone).
    static LSTATUS read(int& port);
};

// Creates or opens the key under HKEY_CURRENT_USER with the right to set values, stores the
// port as REG_SZ decimal text and closes the key. The registry's error code (0 = success).
LSTATUS publishServicePort(const std::wstring& key, const std::wstring& valueName, int port);
