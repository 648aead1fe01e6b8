#pragma once
// Key store access: the remembered login password is kept as the hexadecimal text ("%02x"
// per byte) of a Keyquell cipher text. The key files lie in the current directory (the
// install folder): "./keystore", "./keystore.backup", "./configkqb", "./configkqb.backup";
// the library's messages go to "./kqb.log".
//
// Any failure (key files missing or damaged, library not started, text not hexadecimal or
// not authentic) gives an empty text; nothing is logged through the log facade.
// A KeyStore is used by one thread; separate instances may run in parallel.
#include <string>

class KeyStore {
public:
    KeyStore() = default;
    ~KeyStore();  // finalizes when still started
    KeyStore(const KeyStore&) = delete;
    KeyStore& operator=(const KeyStore&) = delete;

    // Starts the library with the key files; true when it runs.
    bool initialize();
    // Plain text of a stored text, up to its first zero byte; empty on any failure. A
    // trailing odd character is ignored; any other character that is not a hexadecimal
    // digit makes the whole text invalid.
    std::string decryptHex(const std::string& hex);
    // The stored form of a plain text; empty for an empty text or on any failure.
    std::string encryptHex(const std::string& plain);
    // Stops the library if this instance started it.
    void finalize();

    bool isInitialized() const { return initialized_; }

private:
    bool initialized_ = false;
};

// The library's log sink: appends the message unchanged to "./kqb.log".
void keyStoreLogCallback(int level, const char* module, const char* function, int line,
                         const char* message);

// Decrypts one stored text, starting and stopping the library around it. An empty text
// gives an empty result without touching the library.
std::wstring KeyStoreDecrypt(const std::wstring& stored);
// The stored form of a password, for whatever keeps the remembered password (the user
// manager after a login); empty for an empty password or on failure.
std::wstring KeyStoreEncrypt(const std::wstring& plain);
