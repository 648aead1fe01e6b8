/*
 * Checks that passwords encrypted to hexadecimal text can be read back, with the key held in files
 * in the current directory. The fixture makes a sandbox folder the current directory, so key files
 * and log land where the tests can look at them, damage them or swap them. The first real
 * encryption creates the key and its backup, and later calls use them again. Text that cannot be
 * decrypted gives an empty result, so most tests compare with that.
 */
#include "foundation/KeyStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "foundation/StrUtil.h"
#include "platform/win32/Drives.h"
#include "testing/TestEnvironment.h"

using orvane::testing::fileExists;
using orvane::testing::readFile;
using orvane::testing::sandboxDir;
using orvane::testing::writeFile;

namespace {

// Removing all of these together forces a new key, as no copy is left to restore the old one from.
const char* const kKeyFiles[] = {"keystore", "keystore.backup", "configkqb", "configkqb.backup"};

// The install folder is the current directory, on drive C: (the sandbox home).
class KeyStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(install_);
        ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\install"));
    }
    // The current directory belongs to the whole process, so it must not leak into other tests.
    void TearDown() override { win32::resetCurrentDirectory(); }

    std::string file(const std::string& name) const { return install_ + "/" + name; }
    void removeKeyFiles() {
        for (const char* name : kKeyFiles) std::filesystem::remove(file(name));
    }

    // The host's view of C:\install; both paths must name the same folder.
    std::string install_ = sandboxDir() + "/home/install";
};

TEST_F(KeyStoreTest, StoredPasswordDecryptsAgain) {
    std::wstring stored = KeyStoreEncrypt(L"p\u00e4ssw\u00f6rd 12");
    ASSERT_FALSE(stored.empty());
    // Two hexadecimal digits stand for each byte, so the length is even.
    EXPECT_EQ(0u, stored.size() % 2);
    EXPECT_EQ(std::wstring::npos, stored.find_first_not_of(L"0123456789abcdef"));
    EXPECT_EQ(L"p\u00e4ssw\u00f6rd 12", KeyStoreDecrypt(stored));
    for (const char* name : kKeyFiles) EXPECT_TRUE(fileExists(file(name))) << name;
    EXPECT_EQ(L"", KeyStoreEncrypt(L""));
}

TEST_F(KeyStoreTest, EmptyStoredTextLeavesTheLibraryAlone) {
    EXPECT_EQ(L"", KeyStoreDecrypt(L""));
    // No key file appears, because an empty text is answered before any key is needed.
    EXPECT_FALSE(fileExists(file("keystore")));
}

TEST_F(KeyStoreTest, DamagedOrMalformedTextGivesEmpty) {
    std::wstring stored = KeyStoreEncrypt(L"secret");
    ASSERT_FALSE(stored.empty());
    // Puts a different but valid digit in place, so the text still parses and only the check of
    // the cipher text can reject it.
    auto flipDigit = [&](size_t at) {
        std::wstring bad = stored;
        bad[at] = bad[at] == L'0' ? L'1' : L'0';
        return bad;
    };
    struct Case { const char* what; std::wstring text; };
    const Case cases[] = {
        {"first byte changed", flipDigit(0)},
        {"nonce changed", flipDigit(5)},
        {"body changed", flipDigit(stored.size() / 2)},
        {"tag changed", flipDigit(stored.size() - 1)},
        {"last byte cut", stored.substr(0, stored.size() - 2)},
        {"odd length, short", stored.substr(0, stored.size() - 1)},
        {"not hexadecimal", stored.substr(0, 10) + L"zz" + stored.substr(12)},
        {"letters past f", L"0g"},
        {"spaces", L"0a 1b"},
        {"too short for a cipher text", L"00ff"},
    };
    for (const Case& c : cases) EXPECT_EQ(L"", KeyStoreDecrypt(c.text)) << c.what;
    EXPECT_EQ(L"secret", KeyStoreDecrypt(stored)) << "nothing was damaged on the way";
    EXPECT_EQ(L"secret", KeyStoreDecrypt(toUpperAscii(stored))) << "either letter case reads";
    // The odd character is dropped and all whole bytes remain. In the "odd length, short" case
    // above the same rule drops half of the last byte, so that text fails.
    EXPECT_EQ(L"secret", KeyStoreDecrypt(stored + L"0")) << "a trailing odd character is left out";
    EXPECT_EQ(L"secret", KeyStoreDecrypt(stored + L"z")) << "whatever it is";
}

TEST_F(KeyStoreTest, AnotherKeyOrMissingKeyFilesGiveEmpty) {
    std::wstring stored = KeyStoreEncrypt(L"secret");
    removeKeyFiles();
    EXPECT_EQ(L"", KeyStoreDecrypt(stored)) << "a new key cannot read the old text";

    // The failed decryption above has already created a new key, and that one is kept here as the
    // other key.
    std::string otherKey = readFile(file("keystore"));
    removeKeyFiles();
    stored = KeyStoreEncrypt(L"secret");
    writeFile(file("keystore"), otherKey);
    // Both copies must be swapped, as the library can fall back to the backup when the main file
    // is bad.
    writeFile(file("keystore.backup"), otherKey);
    EXPECT_EQ(L"", KeyStoreDecrypt(stored));
}

TEST_F(KeyStoreTest, BothKeyCopiesDamagedGiveEmptyAndStayAsTheyAre) {
    std::wstring stored = KeyStoreEncrypt(L"secret");
    writeFile(file("keystore"), "damaged");
    writeFile(file("keystore.backup"), "damaged too");
    KeyStore store;
    EXPECT_FALSE(store.initialize());
    EXPECT_EQ("", store.decryptHex(wideToAnsi(stored)));
    EXPECT_EQ("damaged", readFile(file("keystore")));
    EXPECT_EQ("damaged too", readFile(file("keystore.backup")));
}

TEST_F(KeyStoreTest, PlainTextEndsAtItsFirstZeroByte) {
    KeyStore store;
    // The length is given explicitly, since the literal would otherwise end at its zero byte.
    std::string hex = store.encryptHex(std::string("ab\0cd", 5));
    // All 5 bytes are encrypted, with 29 bytes added, which makes 34 bytes or 68 digits. Only
    // decryption stops at the zero byte and returns "ab".
    EXPECT_EQ(2u * (5 + 29), hex.size());
    EXPECT_EQ("ab", store.decryptHex(hex));
    EXPECT_TRUE(store.isInitialized());
    store.finalize();
    EXPECT_FALSE(store.isInitialized());
}

// No key files exist at the start, so the threads also compete to create them. If two of them went
// on with different keys, some of the 100 round trips would fail.
TEST_F(KeyStoreTest, ParallelStoresShareOneKey) {
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&failures, t] {
            for (int i = 0; i < 25; ++i) {
                std::wstring plain = L"pw-" + std::to_wstring(t) + L"-" + std::to_wstring(i);
                if (KeyStoreDecrypt(KeyStoreEncrypt(plain)) != plain) ++failures;
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(0, failures.load());
    EXPECT_EQ(readFile(file("keystore")), readFile(file("keystore.backup")));
}

TEST_F(KeyStoreTest, LogCallbackAppendsMessagesUnchanged) {
    keyStoreLogCallback(0, nullptr, nullptr, 0, "first");
    keyStoreLogCallback(1, "m", "f", 2, " second\n");
    // The callback adds no line end of its own, so the two messages run together.
    EXPECT_EQ("first second\n", readFile(file("kqb.log")));
}

TEST_F(KeyStoreTest, LogHoldsNothingSecret) {
    const std::wstring password = L"Hunter2Secret";
    std::wstring stored = KeyStoreEncrypt(password);
    std::wstring tampered = stored;
    // The text has 84 digits, from 13 password bytes and 29 added ones, so position 40 lies well
    // inside it.
    tampered[40] = tampered[40] == L'a' ? L'b' : L'a';
    EXPECT_EQ(L"", KeyStoreDecrypt(tampered));
    // The key has to be read before the file is damaged below, to have something to search the log
    // for.
    std::string key = readFile(file("keystore"));
    writeFile(file("keystore"), "damaged");  // the library reports the repair
    // Works because the backup still holds the good key.
    EXPECT_EQ(password, KeyStoreDecrypt(stored));

    std::string log = readFile(file("kqb.log"));
    ASSERT_FALSE(log.empty());
    std::string rawKey = key.substr(5, 32);
    std::string hexKey;
    for (unsigned char c : rawKey) {
        static const char kDigits[] = "0123456789abcdef";
        hexKey += kDigits[c >> 4];
        hexKey += kDigits[c & 15];
    }
    // The middle piece of the stored text would also reveal a log line that holds only part of it,
    // and the key is looked for both as raw bytes and as hexadecimal digits.
    for (const std::string& secret : {wideToAnsi(password), wideToAnsi(stored),
                                      wideToAnsi(stored).substr(26, 20), rawKey, hexKey})
        EXPECT_EQ(std::string::npos, log.find(secret)) << log;
}

}  // namespace
