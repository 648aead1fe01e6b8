#pragma once
// Ed25519 keys made for the tests only (openssl genpkey -algorithm ed25519); no package
// anyone ships is signed with them.
namespace testing_keys {

inline constexpr const char* kPrivateKey =
    "-----BEGIN PRIVATE KEY-----\n"
    "MC4CAQAwBQYDK2VwBCIEIDsEKhoethG+RIa66M94mgrTj2tWsB8oW1xwwZJ4QkH0\n"
    "-----END PRIVATE KEY-----\n";
inline constexpr const char* kOtherPrivateKey =
    "-----BEGIN PRIVATE KEY-----\n"
    "MC4CAQAwBQYDK2VwBCIEIFNAoNyWlKRZA2Lq3xIPWyJRsM4WbIqIsUKvWAoIO46f\n"
    "-----END PRIVATE KEY-----\n";

}  // namespace testing_keys
