#pragma once
// The names the desktop program, its local service and the office add-in meet by. Each is
// read by another process, so a value changes for all sides at once or not at all.

namespace Orvane {

// The named event the running desktop program holds.
constexpr wchar_t kDesktopAliveEvent[] = L"5B1E93C2-0F4A-4D77-A3E8-61C2B9D04F15";

// Where the local service publishes its port: under HKEY_CURRENT_USER, a REG_SZ value.
constexpr wchar_t kServicePortKey[] = L"CLSID\\{8E2A4F61-D39C-4B05-9A7E-3F5C1D28B6E4}";
constexpr wchar_t kServicePortValue[] = L"Port";

}  // namespace Orvane
