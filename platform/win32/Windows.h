#pragma once
// Umbrella header for the Windows-shaped code: everything the Win32 stand-in offers.
#include "platform/win32/LastError.h"
#include "platform/win32/Types.h"
