#include "platform/win32/Random.h"

#include <sys/random.h>

#include <cerrno>

namespace win32 {

bool randomBytes(void* buffer, size_t size) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        ssize_t got = getrandom(bytes, size, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

}  // namespace win32

int rand_s(unsigned int* randomValue) {
    if (!randomValue) return EINVAL;
    if (win32::randomBytes(randomValue, sizeof *randomValue)) return 0;
    *randomValue = 0;
    return EINVAL;
}
