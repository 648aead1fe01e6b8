#pragma once
// AES-256-GCM over OpenSSL's libcrypto, in the cipher text form of Keyquell.h. Internal to
// platform/keyquell. Thread-safe.
#include <cstddef>

namespace keyquell {

constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
constexpr unsigned char kCipherVersion = 1;

// cipher must hold plainLength + KQD_CIPHER_OVERHEAD bytes. False when the cipher failed.
bool seal(const unsigned char* key, const unsigned char* plain, size_t plainLength,
          unsigned char* cipher);
// plain must hold cipherLength - KQD_CIPHER_OVERHEAD bytes; it is written only when the
// text is authentic. False for a short, foreign-version or inauthentic text.
bool unseal(const unsigned char* key, const unsigned char* cipher, size_t cipherLength,
          unsigned char* plain);

}  // namespace keyquell
