#include "platform/keyquell/Keyquell.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/keyquell/Cipher.h"
#include "platform/keyquell/StoreFile.h"

namespace {

const char kKeyMagic[] = "KQKS";
const char kConfigMagic[] = "KQCF";
constexpr unsigned char kFormatVersion = 1;
constexpr unsigned char kCipherAes256Gcm = 1;
constexpr size_t kKeyContentSize = 4 + 1 + keyquell::kKeySize;
constexpr size_t kConfigContentSize = 4 + 1 + 1;

struct Library {
    std::mutex mutex;
    int users = 0;
    unsigned char key[keyquell::kKeySize] = {};
    KQL_LOG_CALLBACK log = nullptr;
};

Library& library() {
    static Library instance;
    return instance;
}

void logMessage(KQL_LOG_CALLBACK log, const char* function, int line, const std::string& text) {
    if (log) log(0, "keyquell", function, line, ("keyquell: " + text).c_str());
}

keyquell::Bytes newKeyContent() {
    keyquell::Bytes content(kKeyMagic, kKeyMagic + 4);
    content.push_back(kFormatVersion);
    content.resize(kKeyContentSize);
    if (RAND_bytes(content.data() + 5, static_cast<int>(keyquell::kKeySize)) != 1) content.clear();
    return content;
}

keyquell::Bytes newConfigContent() {
    keyquell::Bytes content(kConfigMagic, kConfigMagic + 4);
    content.push_back(kFormatVersion);
    content.push_back(kCipherAes256Gcm);
    return content;
}

bool validFiles(const KQL_FILE_INFO* files) {
    return files && files->keyStore && files->keyStoreBackup && files->configStore &&
           files->configStoreBackup;
}

// Loads both stores into the library; the caller holds the mutex.
int loadStores(Library& lib, const KQL_FILE_INFO& files) {
    KQL_LOG_CALLBACK log = lib.log;
    keyquell::LogSink sink = [log](const std::string& text) {
        logMessage(log, "KQL_Initialize", __LINE__, text);
    };
    keyquell::Bytes config;
    keyquell::StoreFile configStore(files.configStore, files.configStoreBackup, kConfigMagic,
                                    kConfigContentSize, sink);
    if (!configStore.load(newConfigContent, config)) return KQL_ERR_KEY_STORE;
    if (config[4] != kFormatVersion || config[5] != kCipherAes256Gcm) {
        sink("unknown configuration format\n");
        return KQL_ERR_KEY_STORE;
    }
    keyquell::Bytes key;
    keyquell::StoreFile keyStore(files.keyStore, files.keyStoreBackup, kKeyMagic,
                                 kKeyContentSize, sink);
    if (!keyStore.load(newKeyContent, key)) return KQL_ERR_KEY_STORE;
    bool known = key[4] == kFormatVersion;
    if (known) std::copy(key.begin() + 5, key.end(), lib.key);
    OPENSSL_cleanse(key.data(), key.size());
    if (!known) sink("unknown key store format\n");
    return known ? KQL_OK : KQL_ERR_KEY_STORE;
}

}  // namespace

KQL_API int KQL_Initialize(const KQL_FILE_INFO* files, const KQL_CALLBACKS* callbacks,
                           int reserved1, int reserved2) {
    if (!validFiles(files) || reserved1 != 0 || reserved2 != 0) return KQL_ERR_ARGUMENT;
    Library& lib = library();
    std::lock_guard<std::mutex> lock(lib.mutex);
    KQL_LOG_CALLBACK log =
        callbacks ? reinterpret_cast<KQL_LOG_CALLBACK>(callbacks->entries[KQL_CALLBACK_LOG]) : nullptr;
    if (lib.users > 0) {
        ++lib.users;
        return KQL_OK;
    }
    lib.log = log;
    int result = loadStores(lib, *files);
    if (result != KQL_OK) {
        OPENSSL_cleanse(lib.key, sizeof lib.key);
        logMessage(log, __func__, __LINE__, "not started\n");
        lib.log = nullptr;
        return result;
    }
    lib.users = 1;
    return KQL_OK;
}

KQL_API int KQL_Finalize(void) {
    Library& lib = library();
    std::lock_guard<std::mutex> lock(lib.mutex);
    if (lib.users == 0) return KQL_OK;
    if (--lib.users == 0) {
        OPENSSL_cleanse(lib.key, sizeof lib.key);
        lib.log = nullptr;
    }
    return KQL_OK;
}

KQL_API int KQD_Encrypt(int domain, const unsigned char* plain, unsigned int plainLength,
                        unsigned char* cipher, unsigned int* cipherLength) {
    if (domain != 0 || (!plain && plainLength) || !cipherLength) return KQL_ERR_ARGUMENT;
    if (plainLength > 0xFFFFFFFFu - KQD_CIPHER_OVERHEAD) return KQL_ERR_ARGUMENT;
    Library& lib = library();
    std::lock_guard<std::mutex> lock(lib.mutex);
    if (lib.users == 0) return KQL_ERR_NOT_INITIALIZED;
    unsigned int needed = plainLength + KQD_CIPHER_OVERHEAD;
    if (!cipher || *cipherLength < needed) {
        *cipherLength = needed;
        return KQL_ERR_BUFFER;
    }
    static const unsigned char kNothing = 0;
    if (!keyquell::seal(lib.key, plain ? plain : &kNothing, plainLength, cipher)) {
        logMessage(lib.log, __func__, __LINE__, "encryption failed\n");
        return KQL_ERR_CRYPTO;
    }
    *cipherLength = needed;
    return KQL_OK;
}

KQL_API int KQD_Decrypt(int domain, const unsigned char* cipher, unsigned int cipherLength,
                        unsigned char* plain, unsigned int* plainLength) {
    if (domain != 0 || !cipher || !plainLength) return KQL_ERR_ARGUMENT;
    Library& lib = library();
    std::lock_guard<std::mutex> lock(lib.mutex);
    if (lib.users == 0) return KQL_ERR_NOT_INITIALIZED;
    if (cipherLength < KQD_CIPHER_OVERHEAD) {
        logMessage(lib.log, __func__, __LINE__, "cipher text too short\n");
        return KQL_ERR_AUTHENTICATION;
    }
    unsigned int needed = cipherLength - KQD_CIPHER_OVERHEAD;
    if ((!plain && needed) || *plainLength < needed) {
        *plainLength = needed;
        return KQL_ERR_BUFFER;
    }
    unsigned char scratch = 0;
    if (!keyquell::unseal(lib.key, cipher, cipherLength, plain ? plain : &scratch)) {
        logMessage(lib.log, __func__, __LINE__, "cipher text rejected\n");
        return KQL_ERR_AUTHENTICATION;
    }
    *plainLength = needed;
    return KQL_OK;
}
