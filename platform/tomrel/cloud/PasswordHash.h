#pragma once
// Salted, slow password hashes (PBKDF2-HMAC-SHA256) and random tokens, from libcrypto.
#include <string>
#include <vector>

namespace tomrel::cloud {

using Bytes = std::vector<unsigned char>;

constexpr int kPasswordIterations = 120000;

// `count` random bytes; empty when the random source fails.
Bytes randomBytes(size_t count);
// The hash of the password with the salt; empty on failure.
Bytes hashPassword(const std::string& password, const Bytes& salt, int iterations);
// Compares in time independent of where the texts differ.
bool sameBytes(const Bytes& a, const Bytes& b);
Bytes sha256(const std::string& text);
std::string toHex(const Bytes& bytes);

}  // namespace tomrel::cloud
