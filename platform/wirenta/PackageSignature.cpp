/*
 * Makes Ed25519 keys and uses them to sign and check the SHA-256 digest of a package. Private keys
 * travel as PEM text, public keys and signatures as base64 of their raw bytes. Signing and
 * verifying both wrap the digest through signedText, so the two sides must agree on that text
 * exactly. OpenSSL objects are held in owning pointers, which free them on every early return.
 */
#include "platform/wirenta/PackageSignature.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <vector>

namespace {

constexpr size_t kRawKeyBytes = 32;
constexpr size_t kSignatureBytes = 64;

// Lets unique_ptr release the key through OpenSSL, which allocated it, instead of with delete.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Context = std::unique_ptr<EVP_MD_CTX, ContextFree>;

// The fixed prefix ties a signature to this use, so one made over a bare digest does not match.
// Changing a single character makes all earlier signatures fail.
std::string signedText(const std::string& digest) { return "orvane-update-package sha256:" + digest; }

std::string base64(const unsigned char* bytes, size_t size) {
    // Each started group of 3 bytes becomes 4 characters, and EVP_EncodeBlock also writes a
    // terminating null, hence the extra 1. For 32 bytes that is 4 * 11 + 1 = 45, cut to the 44
    // written.
    std::string out(4 * ((size + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]), bytes, static_cast<int>(size));
    out.resize(static_cast<size_t>(written));
    return out;
}

// Strict: only whole groups of the base64 alphabet, of exactly the expected size.
bool unbase64(const std::string& text, size_t expected, std::vector<unsigned char>& bytes) {
    // The upper limit comes from the expected size, so oversized text is refused before anything
    // is allocated: 44 characters for a key of 32 bytes, 88 for a signature of 64.
    if (text.empty() || text.size() % 4 != 0 || text.size() > 4 * ((expected + 2) / 3)) return false;
    bytes.assign(text.size() / 4 * 3, 0);
    const int decoded = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (decoded < 0) return false;
    size_t size = static_cast<size_t>(decoded);
    // EVP_DecodeBlock counts padding as decoded zero bytes, so each trailing '=' is taken off. A
    // key of 44 characters decodes to 33 and one '=' makes it 32; a signature of 88 gives 66 and
    // two make it 64.
    for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) --size;
    if (size != expected) return false;
    bytes.resize(size);
    return true;
}

Key privateKey(const std::string& pem) {
    // The BIO reads straight from the memory of pem without copying it, so pem must stay unchanged
    // until the key is parsed.
    std::unique_ptr<BIO, decltype(&BIO_free)> in(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
    if (!in) return nullptr;
    Key key(PEM_read_bio_PrivateKey(in.get(), nullptr, nullptr, nullptr));
    // Other key types can be valid PEM too; they are refused here, because the fixed buffer sizes
    // of the callers hold only for Ed25519.
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) return nullptr;
    return key;
}

}  // namespace

std::string packageDigestOf(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < size; ++i) {
        // The high half of the byte comes first: 0x3c becomes "3c". The 32 bytes of SHA-256 give
        // 64 lower-case characters.
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 15];
    }
    return text;
}

bool generateSigningKey(std::string& privateKeyPem) {
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr),
                                                                       &EVP_PKEY_CTX_free);
    EVP_PKEY* made = nullptr;
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 || EVP_PKEY_keygen(context.get(), &made) != 1) return false;
    // Takes ownership right after generation, so the failures below free the key as well.
    Key key(made);
    std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new(BIO_s_mem()), &BIO_free);
    if (!out || PEM_write_bio_PrivateKey(out.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) return false;
    char* data = nullptr;
    const long size = BIO_get_mem_data(out.get(), &data);
    if (size <= 0 || data == nullptr) return false;
    // The data still belongs to the BIO and goes away with it, so it is copied out before
    // returning.
    privateKeyPem.assign(data, static_cast<size_t>(size));
    return true;
}

bool signPackageDigest(const std::string& privateKeyPem, const std::string& digest, std::string& signature) {
    Key key = privateKey(privateKeyPem);
    Context context(EVP_MD_CTX_new());
    // No digest type is given because Ed25519 hashes internally; OpenSSL rejects one here and
    // requires the one-shot EVP_DigestSign instead of update calls.
    if (!key || !context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    const std::string text = signedText(digest);
    unsigned char bytes[kSignatureBytes];
    // Goes in as the room in the buffer and comes back as the length of the signature.
    size_t size = sizeof(bytes);
    if (EVP_DigestSign(context.get(), bytes, &size, reinterpret_cast<const unsigned char*>(text.data()), text.size()) !=
        1) {
        return false;
    }
    signature = base64(bytes, size);
    return true;
}

// Derives the public half from the private PEM, in the form that verifyPackageDigest expects: 32
// raw bytes as 44 base64 characters.
bool publicKeyOf(const std::string& privateKeyPem, std::string& publicKey) {
    Key key = privateKey(privateKeyPem);
    unsigned char raw[kRawKeyBytes];
    size_t size = sizeof(raw);
    if (!key || EVP_PKEY_get_raw_public_key(key.get(), raw, &size) != 1 || size != kRawKeyBytes) return false;
    publicKey = base64(raw, size);
    return true;
}

// Malformed base64, a wrong length and a signature that does not match all give the same false, so
// callers cannot tell them apart.
bool verifyPackageDigest(const std::string& publicKey, const std::string& digest, const std::string& signature) {
    std::vector<unsigned char> raw, bytes;
    if (!unbase64(publicKey, kRawKeyBytes, raw) || !unbase64(signature, kSignatureBytes, bytes)) return false;
    Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, raw.data(), raw.size()));
    Context context(EVP_MD_CTX_new());
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    const std::string text = signedText(digest);
    // The call may return 0 or a negative value on failure, so only exactly 1 counts; a plain
    // conversion to bool would accept an error.
    return EVP_DigestVerify(context.get(), bytes.data(), bytes.size(), reinterpret_cast<const unsigned char*>(text.data()),
                            text.size()) == 1;
}
