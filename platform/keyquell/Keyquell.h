#pragma once
// Keyquell: key management and authenticated encryption of small secrets.
//
// The library keeps one random 256-bit key in a key store file and encrypts with
// AES-256-GCM. There is no built-in key: a missing key store is created with a new random
// key (mode 0600, with its backup copy); a damaged one is restored from its backup, and when
// both copies are damaged the library refuses to start and leaves the files untouched.
// Its messages go only to the log callback and never hold a key, a plain text or a cipher
// text. All calls are thread-safe; KQL_Initialize and KQL_Finalize are counted, so several
// users may hold the library at once.
//
// Key store file (and its backup), 69 bytes:
//   "KQKS" | version 1 | key (32 bytes) | SHA-256 of the 37 bytes before it
// Configuration store file (and its backup), 38 bytes:
//   "KQCF" | version 1 | cipher 1 (AES-256-GCM) | SHA-256 of the 6 bytes before it
// Cipher text: version 1 | nonce (12 bytes) | encrypted bytes | tag (16 bytes); the
// version byte is authenticated too.

#define KQL_API extern "C" __attribute__((visibility("default")))

// Result codes.
#define KQL_OK 0
#define KQL_ERR_ARGUMENT 1         // null pointer, unknown key domain, bad length
#define KQL_ERR_NOT_INITIALIZED 2  // no KQL_Initialize in force
#define KQL_ERR_KEY_STORE 3        // key or configuration store unreadable, damaged or unwritable
#define KQL_ERR_BUFFER 4           // the output buffer is too small; the length says what is needed
#define KQL_ERR_AUTHENTICATION 5   // the cipher text is damaged or was made with another key
#define KQL_ERR_CRYPTO 6           // the cipher itself failed

// Bytes a cipher text holds beyond its plain text.
#define KQD_CIPHER_OVERHEAD 29u

// The files of the library, host paths in the system code page.
struct KQL_FILE_INFO {
    const char* keyStore;
    const char* keyStoreBackup;
    const char* configStore;
    const char* configStoreBackup;
};

// The callback record: 29 entries. Entry 19 is the log sink; entries 20 and 21 are hooks
// this version never calls; all others are reserved and must be null.
#define KQL_CALLBACK_COUNT 29
#define KQL_CALLBACK_LOG 19
typedef void (*KQL_CALLBACK)(void);
// level, module, function and line describe the message's origin; message ends in "\n".
typedef void (*KQL_LOG_CALLBACK)(int level, const char* module, const char* function, int line,
                                 const char* message);
struct KQL_CALLBACKS {
    KQL_CALLBACK entries[KQL_CALLBACK_COUNT];
};

// Loads (or creates) the key and configuration stores. files is required; callbacks and its
// log entry may be null. The two reserved arguments must be 0. Returns KQL_OK or an error.
KQL_API int KQL_Initialize(const KQL_FILE_INFO* files, const KQL_CALLBACKS* callbacks,
                           int reserved1, int reserved2);
// Ends one KQL_Initialize; the last one wipes the key from memory. Extra calls do nothing.
KQL_API int KQL_Finalize(void);

// domain must be 0 (the only key). *cipherLength is the buffer size on entry and the cipher
// length (plainLength + KQD_CIPHER_OVERHEAD) on return.
KQL_API int KQD_Encrypt(int domain, const unsigned char* plain, unsigned int plainLength,
                        unsigned char* cipher, unsigned int* cipherLength);
// *plainLength is the buffer size on entry and the plain length on return. Nothing is
// written to plain unless the cipher text is authentic.
KQL_API int KQD_Decrypt(int domain, const unsigned char* cipher, unsigned int cipherLength,
                        unsigned char* plain, unsigned int* plainLength);
