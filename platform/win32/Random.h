#pragma once
// Cryptographically strong random numbers from the kernel's random source.
// rand_s: 0 on success; EINVAL for a null pointer or when the source fails (the value is
// then 0). Thread-safe.
#include <cstddef>

int rand_s(unsigned int* randomValue);

namespace win32 {

// Fills size bytes from the kernel's random source; false when it fails.
bool randomBytes(void* buffer, size_t size);

}  // namespace win32
