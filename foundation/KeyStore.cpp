/*
 * Converts between plain texts and hexadecimal cipher texts through the Keyquell library. Both
 * conversions start the library on demand through initialize, and the instance remembers that it
 * did so until finalize or the destructor stops it. The two wide-string functions at the end each
 * use a short-lived instance and overwrite their narrow plain text once it is no longer needed.
 */
#include "foundation/KeyStore.h"

#include <vector>

#include "foundation/StrUtil.h"
#include "platform/keyquell/Keyquell.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/Files.h"
#include "platform/win32/Handles.h"

namespace {

// The order must match the members of KQL_FILE_INFO, which initialize fills by position.
const wchar_t* const kKeyFiles[] = {L".\\keystore", L".\\keystore.backup", L".\\configkqb",
                                    L".\\configkqb.backup"};
const wchar_t kLogFile[] = L".\\kqb.log";

// A hook the library may call; this system has nothing to do there.
void ignoreHook() {}

// Gives 0 to 15, or -1 as the mark that parseHex tests for: 'b' and 'B' both give 11.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Whole pairs only: a trailing odd character is left out.
bool parseHex(const std::string& hex, std::vector<unsigned char>& bytes) {
    bytes.resize(hex.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        int high = hexDigit(hex[2 * i]);
        int low = hexDigit(hex[2 * i + 1]);
        // The bytes parsed so far stay in the vector, so a caller must drop it on false.
        if (high < 0 || low < 0) return false;
        // "4f" becomes 4 * 16 + 15 = 79.
        bytes[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return true;
}

// The inverse of parseHex, always two lower-case digits per byte: 79 gives "4f" and 5 gives "05".
std::string toHex(const unsigned char* bytes, size_t count) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 0x0f];
    }
    return hex;
}

// Wipes a buffer that held a secret; volatile so the stores are not dropped.
void wipe(void* data, size_t size) {
    volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
    while (size--) *p++ = 0;
}

// The key files relative to the current directory, as host paths for the library.
bool keyFilePaths(std::string (&paths)[4]) {
    for (int i = 0; i < 4; ++i)
        if (win32::toHostPath(kKeyFiles[i], paths[i]) != ERROR_SUCCESS) return false;
    return true;
}

}  // namespace

KeyStore::~KeyStore() { finalize(); }

bool KeyStore::initialize() {
    if (initialized_) return true;
    std::string paths[4];
    if (!keyFilePaths(paths)) return false;
    // The structure only points into the strings of paths, so these must stay alive and unchanged
    // during KQL_Initialize.
    KQL_FILE_INFO files = {paths[0].c_str(), paths[1].c_str(), paths[2].c_str(), paths[3].c_str()};
    KQL_CALLBACKS callbacks = {};
    callbacks.entries[KQL_CALLBACK_LOG] = reinterpret_cast<KQL_CALLBACK>(&keyStoreLogCallback);
    callbacks.entries[20] = &ignoreHook;
    callbacks.entries[21] = &ignoreHook;
    // The flag is set only on success, so a failed start can be tried again and finalize won't
    // stop a library that this instance did not start.
    initialized_ = KQL_Initialize(&files, &callbacks, 0, 0) == KQL_OK;
    return initialized_;
}

std::string KeyStore::decryptHex(const std::string& hex) {
    if (hex.empty()) return std::string();
    if (!initialize()) return std::string();
    std::vector<unsigned char> cipher;
    if (!parseHex(hex, cipher)) return std::string();
    std::vector<unsigned char> plain(cipher.size(), 0);
    // Goes in as the capacity of the output buffer and is read back as the number of bytes
    // produced.
    unsigned int length = static_cast<unsigned int>(plain.size());
    std::string result;
    if (KQD_Decrypt(0, cipher.data(), static_cast<unsigned int>(cipher.size()), plain.data(),
                    &length) == KQL_OK) {
        size_t end = 0;
        while (end < length && plain[end] != 0) ++end;
        result.assign(plain.begin(), plain.begin() + static_cast<long>(end));
    }
    // The whole buffer is wiped, also after a failed call, since the library may have written part
    // of the plain text by then.
    wipe(plain.data(), plain.size());
    return result;
}

std::string KeyStore::encryptHex(const std::string& plain) {
    if (plain.empty()) return std::string();
    if (!initialize()) return std::string();
    // The cipher text is longer than the plain text; only the length reported back is turned into
    // digits, not the full buffer.
    std::vector<unsigned char> cipher(plain.size() + KQD_CIPHER_OVERHEAD);
    unsigned int length = static_cast<unsigned int>(cipher.size());
    if (KQD_Encrypt(0, reinterpret_cast<const unsigned char*>(plain.data()),
                    static_cast<unsigned int>(plain.size()), cipher.data(), &length) != KQL_OK)
        return std::string();
    return toHex(cipher.data(), length);
}

void KeyStore::finalize() {
    // Makes a second call harmless: the wrappers below finalize explicitly and the destructor then
    // calls this again.
    if (!initialized_) return;
    KQL_Finalize();
    initialized_ = false;
}

void keyStoreLogCallback(int, const char*, const char*, int, const char* message) {
    if (!message) return;
    // The file is opened for each message, created when missing, and shared for reading and
    // writing. When it can't be opened the message is dropped silently.
    HANDLE file = CreateFileW(kLogFile, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    std::string text(message);
    DWORD written = 0;
    if (SetFilePointer(file, 0, nullptr, FILE_END) != INVALID_SET_FILE_POINTER)
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

std::wstring KeyStoreDecrypt(const std::wstring& stored) {
    if (stored.empty()) return std::wstring();
    KeyStore store;
    std::string plain = store.decryptHex(wideToAnsi(stored));
    store.finalize();
    std::wstring result = ansiToWide(plain);
    // Must follow the conversion to wide text, which still reads these bytes. After a failed
    // decryption the size is 0 and nothing is written.
    wipe(&plain[0], plain.size());
    return result;
}

std::wstring KeyStoreEncrypt(const std::wstring& plain) {
    if (plain.empty()) return std::wstring();
    KeyStore store;
    std::string narrow = wideToAnsi(plain);
    std::string hex = store.encryptHex(narrow);
    store.finalize();
    wipe(&narrow[0], narrow.size());
    return ansiToWide(hex);
}
