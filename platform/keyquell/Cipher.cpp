#include "platform/keyquell/Cipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>
#include <vector>

#include "platform/keyquell/Keyquell.h"

namespace keyquell {

namespace {

using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

Context newContext() { return Context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free); }

}  // namespace

bool seal(const unsigned char* key, const unsigned char* plain, size_t plainLength,
          unsigned char* cipher) {
    if (plainLength > INT_MAX - KQD_CIPHER_OVERHEAD) return false;
    unsigned char* nonce = cipher + 1;
    unsigned char* body = nonce + kNonceSize;
    unsigned char* tag = body + plainLength;
    cipher[0] = kCipherVersion;
    if (RAND_bytes(nonce, static_cast<int>(kNonceSize)) != 1) return false;
    Context ctx = newContext();
    int length = 0;
    int final = 0;
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key, nonce) == 1 &&
              EVP_EncryptUpdate(ctx.get(), nullptr, &length, cipher, 1) == 1 &&
              EVP_EncryptUpdate(ctx.get(), body, &length, plain, static_cast<int>(plainLength)) == 1 &&
              EVP_EncryptFinal_ex(ctx.get(), body + length, &final) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag) == 1;
    return ok;
}

bool unseal(const unsigned char* key, const unsigned char* cipher, size_t cipherLength,
          unsigned char* plain) {
    if (cipherLength < KQD_CIPHER_OVERHEAD || cipherLength > INT_MAX) return false;
    if (cipher[0] != kCipherVersion) return false;
    size_t bodyLength = cipherLength - KQD_CIPHER_OVERHEAD;
    const unsigned char* nonce = cipher + 1;
    const unsigned char* body = nonce + kNonceSize;
    unsigned char tag[kTagSize];
    std::copy(body + bodyLength, body + bodyLength + kTagSize, tag);
    // Decrypt aside so that nothing unauthenticated reaches the caller's buffer.
    std::vector<unsigned char> scratch(bodyLength + 1);
    Context ctx = newContext();
    int length = 0;
    int final = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key, nonce) == 1 &&
              EVP_DecryptUpdate(ctx.get(), nullptr, &length, cipher, 1) == 1 &&
              EVP_DecryptUpdate(ctx.get(), scratch.data(), &length, body,
                                static_cast<int>(bodyLength)) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag) == 1 &&
              EVP_DecryptFinal_ex(ctx.get(), scratch.data() + length, &final) == 1;
    if (ok) std::copy(scratch.begin(), scratch.begin() + static_cast<long>(bodyLength), plain);
    OPENSSL_cleanse(scratch.data(), scratch.size());
    return ok;
}

}  // namespace keyquell
