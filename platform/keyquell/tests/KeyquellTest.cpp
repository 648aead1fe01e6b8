#include "platform/keyquell/Keyquell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "testing/TestEnvironment.h"

using orvane::testing::fileExists;
using orvane::testing::readFile;
using orvane::testing::TempDir;
using orvane::testing::writeFile;

namespace {

std::string g_log;

void recordLog(int, const char*, const char*, int, const char* message) { g_log += message; }

class KeyquellTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        for (const char* name : {"keystore", "keystore.backup", "configkqb", "configkqb.backup"})
            paths_.push_back(dir_.file(name));
        files_ = {paths_[0].c_str(), paths_[1].c_str(), paths_[2].c_str(), paths_[3].c_str()};
        callbacks_.entries[KQL_CALLBACK_LOG] = reinterpret_cast<KQL_CALLBACK>(&recordLog);
    }
    void TearDown() override {
        while (initialized_-- > 0) KQL_Finalize();
    }

    int initialize() {
        int result = KQL_Initialize(&files_, &callbacks_, 0, 0);
        if (result == KQL_OK) ++initialized_;
        return result;
    }
    void finalize() {
        KQL_Finalize();
        --initialized_;
    }

    std::vector<unsigned char> encrypt(const std::string& plain) {
        std::vector<unsigned char> cipher(plain.size() + KQD_CIPHER_OVERHEAD);
        unsigned int length = static_cast<unsigned int>(cipher.size());
        EXPECT_EQ(KQL_OK, KQD_Encrypt(0, reinterpret_cast<const unsigned char*>(plain.data()),
                                      static_cast<unsigned int>(plain.size()), cipher.data(), &length));
        EXPECT_EQ(cipher.size(), length);
        return cipher;
    }

    int decrypt(const std::vector<unsigned char>& cipher, std::string& plain) {
        std::vector<unsigned char> out(cipher.size(), 0);
        unsigned int length = static_cast<unsigned int>(out.size());
        int result = KQD_Decrypt(0, cipher.data(), static_cast<unsigned int>(cipher.size()),
                                 out.data(), &length);
        plain.assign(out.begin(), out.begin() + (result == KQL_OK ? length : 0));
        return result;
    }

    TempDir dir_{"keyquell"};
    std::vector<std::string> paths_;
    KQL_FILE_INFO files_{};
    KQL_CALLBACKS callbacks_{};
    int initialized_ = 0;
};

mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(0, ::stat(path.c_str(), &st)) << path;
    return st.st_mode & 07777;
}

TEST_F(KeyquellTest, FirstStartCreatesPrivateStoresAndBackups) {
    ASSERT_EQ(KQL_OK, initialize());
    for (const std::string& path : paths_) EXPECT_EQ(0600u, modeOf(path)) << path;
    EXPECT_EQ(readFile(paths_[0]), readFile(paths_[1]));
    EXPECT_EQ(readFile(paths_[2]), readFile(paths_[3]));
    EXPECT_EQ(69u, readFile(paths_[0]).size());
}

TEST_F(KeyquellTest, RoundTripSurvivesRestartAndTamperingIsRejected) {
    ASSERT_EQ(KQL_OK, initialize());
    std::vector<unsigned char> cipher = encrypt("s3cret password");
    std::vector<unsigned char> again = encrypt("s3cret password");
    EXPECT_NE(cipher, again) << "every encryption takes a fresh nonce";
    finalize();

    ASSERT_EQ(KQL_OK, initialize());
    std::string plain;
    ASSERT_EQ(KQL_OK, decrypt(cipher, plain));
    EXPECT_EQ("s3cret password", plain);
    for (size_t at : {size_t(0), size_t(1), size_t(13), cipher.size() / 2, cipher.size() - 1}) {
        std::vector<unsigned char> bad = cipher;
        bad[at] ^= 0x01;
        EXPECT_EQ(KQL_ERR_AUTHENTICATION, decrypt(bad, plain)) << "byte " << at;
        EXPECT_EQ("", plain);
    }
    std::vector<unsigned char> cut(cipher.begin(), cipher.end() - 1);
    EXPECT_EQ(KQL_ERR_AUTHENTICATION, decrypt(cut, plain));
}

TEST_F(KeyquellTest, AnotherKeyCannotDecrypt) {
    ASSERT_EQ(KQL_OK, initialize());
    std::vector<unsigned char> cipher = encrypt("pw");
    finalize();
    for (const std::string& path : paths_) ::remove(path.c_str());
    ASSERT_EQ(KQL_OK, initialize());
    std::string plain;
    EXPECT_EQ(KQL_ERR_AUTHENTICATION, decrypt(cipher, plain));
}

TEST_F(KeyquellTest, DamagedCopyIsRepairedFromTheOther) {
    ASSERT_EQ(KQL_OK, initialize());
    std::vector<unsigned char> cipher = encrypt("pw");
    finalize();
    std::string good = readFile(paths_[0]);
    struct Case { std::string damaged; std::string content; };
    for (const Case& c : {Case{paths_[0], "garbage"}, Case{paths_[1], ""}, Case{paths_[0], good.substr(0, 40)}}) {
        writeFile(c.damaged, c.content);
        ASSERT_EQ(KQL_OK, initialize()) << c.damaged;
        std::string plain;
        EXPECT_EQ(KQL_OK, decrypt(cipher, plain));
        EXPECT_EQ("pw", plain);
        finalize();
        EXPECT_EQ(good, readFile(paths_[0]));
        EXPECT_EQ(good, readFile(paths_[1]));
    }
    ::remove(paths_[0].c_str());
    ASSERT_EQ(KQL_OK, initialize()) << "a missing key store comes back from its backup";
    EXPECT_EQ(good, readFile(paths_[0]));
}

TEST_F(KeyquellTest, BothCopiesDamagedRefusesToStartAndKeepsTheFiles) {
    ASSERT_EQ(KQL_OK, initialize());
    finalize();
    std::string key = readFile(paths_[0]);
    std::string flipped = key;
    flipped[10] ^= 0x40;
    writeFile(paths_[0], flipped);
    ::remove(paths_[1].c_str());
    EXPECT_EQ(KQL_ERR_KEY_STORE, initialize());
    EXPECT_EQ(flipped, readFile(paths_[0]));
    EXPECT_FALSE(fileExists(paths_[1]));
    unsigned int length = 64;
    unsigned char out[64];
    EXPECT_EQ(KQL_ERR_NOT_INITIALIZED, KQD_Encrypt(0, out, 1, out, &length));
}

TEST_F(KeyquellTest, ArgumentsAndBuffersAreChecked) {
    EXPECT_EQ(KQL_ERR_ARGUMENT, KQL_Initialize(nullptr, &callbacks_, 0, 0));
    EXPECT_EQ(KQL_ERR_ARGUMENT, KQL_Initialize(&files_, &callbacks_, 1, 0));
    unsigned char buffer[64] = {};
    unsigned int length = sizeof buffer;
    EXPECT_EQ(KQL_ERR_NOT_INITIALIZED, KQD_Decrypt(0, buffer, 40, buffer, &length));
    ASSERT_EQ(KQL_OK, initialize());
    EXPECT_EQ(KQL_ERR_ARGUMENT, KQD_Decrypt(1, buffer, 40, buffer, &length));
    length = 10;
    EXPECT_EQ(KQL_ERR_BUFFER, KQD_Encrypt(0, buffer, 5, buffer, &length));
    EXPECT_EQ(5u + KQD_CIPHER_OVERHEAD, length);
    std::vector<unsigned char> cipher = encrypt("twelve bytes");
    length = 3;
    EXPECT_EQ(KQL_ERR_BUFFER, KQD_Decrypt(0, cipher.data(), static_cast<unsigned int>(cipher.size()),
                                          buffer, &length));
    EXPECT_EQ(12u, length);
    std::string plain;
    EXPECT_EQ(KQL_OK, decrypt(encrypt(""), plain));
    EXPECT_EQ("", plain);
}

TEST_F(KeyquellTest, StartsAreCountedAndTheLastFinalizeStops) {
    ASSERT_EQ(KQL_OK, initialize());
    ASSERT_EQ(KQL_OK, initialize());
    finalize();
    std::vector<unsigned char> cipher = encrypt("still running");
    finalize();
    std::string plain;
    EXPECT_EQ(KQL_ERR_NOT_INITIALIZED, decrypt(cipher, plain));
    EXPECT_EQ(KQL_OK, KQL_Finalize()) << "an extra finalize does nothing";
}

TEST_F(KeyquellTest, LogNeverHoldsKeyPlainOrCipherText) {
    ASSERT_EQ(KQL_OK, initialize());
    std::vector<unsigned char> cipher = encrypt("PlainSecret42");
    cipher[20] ^= 1;
    std::string plain;
    decrypt(cipher, plain);
    finalize();
    writeFile(paths_[0], "damaged");
    ASSERT_EQ(KQL_OK, initialize());
    EXPECT_NE(std::string::npos, g_log.find("keyquell:")) << g_log;
    std::string key = readFile(paths_[1]).substr(5, 32);
    for (const std::string& secret : {std::string("PlainSecret42"), key,
                                      std::string(cipher.begin() + 13, cipher.end() - 16)})
        EXPECT_EQ(std::string::npos, g_log.find(secret));
}

}  // namespace
