/*
 * Wraps libcrypto for password hashing, random bytes, SHA-256 digests and hex text. Failures of
 * the random source or of the key derivation come back as an empty vector, which callers must
 * check for before they store or use the result.
 */
#include "platform/tomrel/cloud/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

namespace tomrel::cloud {

Bytes randomBytes(size_t count) {
    Bytes bytes(count);
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
        return {};
    }
    return bytes;
}

// An empty salt or a non-positive iteration count is refused before libcrypto is called.
Bytes hashPassword(const std::string& password, const Bytes& salt, int iterations) {
    Bytes hash(32);
    if (salt.empty() || iterations <= 0 ||
        PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(),
                          static_cast<int>(hash.size()), hash.data()) != 1) {
        return {};
    }
    return hash;
}

// Two empty values count as different, so a hash that failed to compute matches nothing, not even
// another failed one.
bool sameBytes(const Bytes& a, const Bytes& b) {
    return a.size() == b.size() && !a.empty() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

Bytes sha256(const std::string& text) {
    Bytes digest(SHA256_DIGEST_LENGTH);
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest.data());
    return digest;
}

std::string toHex(const Bytes& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    // High half first, so the byte 0x3A becomes "3a".
    for (unsigned char b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0xF];
    }
    return text;
}

}  // namespace tomrel::cloud
