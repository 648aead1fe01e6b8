#pragma once
// Signatures of client update packages: Ed25519 over the text
// "orvane-update-package sha256:<digest>", where the digest is the package's SHA-256 in
// lower-case hexadecimal. Keys: the private key as PEM (PKCS#8, as
// "openssl genpkey -algorithm ed25519" writes it), the public key as the base64 of its 32
// raw bytes, one line, so a setting can hold it. Signatures are base64. Stateless,
// thread-safe.
#include <string>

// The SHA-256 of bytes, lower-case hexadecimal.
std::string packageDigestOf(const std::string& bytes);

// A new Ed25519 private key as PEM; false when none could be made.
bool generateSigningKey(std::string& privateKeyPem);
// False for a key that is no Ed25519 private key.
bool signPackageDigest(const std::string& privateKeyPem, const std::string& digest, std::string& signature);
// The public key that belongs to a private key; false for a key that is none.
bool publicKeyOf(const std::string& privateKeyPem, std::string& publicKey);
// True only when the signature is well-formed and made by the key's owner over the digest.
bool verifyPackageDigest(const std::string& publicKey, const std::string& digest, const std::string& signature);
