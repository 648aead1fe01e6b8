#pragma once
// The entry points of libcourivo.so, the only symbols it exports. The desktop program
// calls startService once while its main window starts (a result other than 0 makes it
// quit) and stopService once when the window is destroyed.
#define COURIVO_API extern "C" __attribute__((visibility("default")))

// Starts the library's log and the service thread and returns 0 at once, without waiting
// for the server; -1 while an earlier start has not been stopped, or when the thread cannot
// be created.
COURIVO_API int startService();
// Stops the server, waits for the service thread and stops the log: 0, or -1 when stopping
// the server raised a Thrift exception. Returns 0 at once without a start, and when called
// again.
COURIVO_API int stopService();
