#include "foundation/RegistryValues.h"

#include <gtest/gtest.h>

#include <memory>

#include "testing/TestEnvironment.h"

namespace {

class RegistryValues : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = std::make_unique<orvane::testing::TempDir>("registry");
        orvane::testing::setEnv("ORVANE_REGISTRY_DIR", store_->path().c_str());
    }

    static void put(HKEY root, const wchar_t* name, const std::wstring& text) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(root, SettingKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        std::vector<BYTE> data = win32::regTextData(text);
        ASSERT_EQ(RegSetValueExW(key, name, 0, REG_SZ, data.data(), static_cast<DWORD>(data.size())),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    std::unique_ptr<orvane::testing::TempDir> store_;
};

TEST_F(RegistryValues, AppPathPrefersMachineAndEndsInOneBackslash) {
    struct Case {
        const wchar_t* machine;  // null: no value
        const wchar_t* user;
        std::wstring expected;
    } cases[] = {
        {L"C:\\Machine", L"C:\\User", L"C:\\Machine\\"},
        {nullptr, L"C:/Apps/x", L"C:\\Apps\\x\\"},
        {L"C:\\Apps\\x\\", nullptr, L"C:\\Apps\\x\\"},
        {L"C:/Apps/x/", nullptr, L"C:\\Apps\\x\\"},
        {L"", L"C:\\User", L""},  // an empty value is found and stays empty
        {nullptr, nullptr, L""},
    };
    for (const auto& c : cases) {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE");
        RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE");
        if (c.machine) put(HKEY_LOCAL_MACHINE, L"AppPath", c.machine);
        if (c.user) put(HKEY_CURRENT_USER, L"AppPath", c.user);
        EXPECT_EQ(getAppPath(), c.expected) << (c.machine ? c.machine : L"-");
    }
}

TEST_F(RegistryValues, ReadStringAppendsAndReadsLongValuesWhole) {
    std::wstring longText(300, L'v');  // 602 bytes: past the first 260-byte buffer
    put(HKEY_CURRENT_USER, L"Long", longText);
    std::wstring text = L"0";
    ASSERT_EQ(readRegString(HKEY_CURRENT_USER, SettingKey, L"Long", text), ERROR_SUCCESS);
    EXPECT_EQ(text, L"0" + longText);

    text = L"kept";
    EXPECT_EQ(readRegString(HKEY_CURRENT_USER, SettingKey, L"Missing", text), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(readRegString(HKEY_LOCAL_MACHINE, SettingKey, L"Long", text), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(text, L"kept");
}

TEST_F(RegistryValues, UserIdIsTheLeadingUnsignedNumber) {
    struct Case {
        const wchar_t* stored;  // null: no value
        DWORD expected;
    } cases[] = {
        {L"1234", 1234},       {L"12abc", 12},          {L"abc", 0},
        {L"  42", 42},         {L"", 0},                {L"-5", 0},
        {L"4294967295", 4294967295u},
        {L"4294968530", 1234},  // 2^32 + 1234: the low 32 bits
        {nullptr, 0},
    };
    for (const auto& c : cases) {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE");
        if (c.stored) put(HKEY_CURRENT_USER, L"UserID", c.stored);
        EXPECT_EQ(getUserID(), c.expected) << (c.stored ? c.stored : L"-");
    }
}

TEST_F(RegistryValues, ReadNumberLeavesTheNumberWhenNoDigitStarts) {
    put(HKEY_CURRENT_USER, L"hWnd", L"x9");
    DWORD number = 77;
    EXPECT_EQ(readRegNumber(SettingKey, L"hWnd", number), ERROR_SUCCESS);
    EXPECT_EQ(number, 77u);
    EXPECT_EQ(readRegNumber(SettingKey, L"Missing", number), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(number, 77u);
}

TEST_F(RegistryValues, WrittenNumbersReadBack) {
    ASSERT_EQ(writeRegNumber(SettingKey, L"UserID", static_cast<DWORD>(0x100000000LL + 1234)),
              ERROR_SUCCESS);
    EXPECT_EQ(getUserID(), 1234u);
    ASSERT_EQ(writeRegNumber(SettingKey, L"hWnd", 4294967295u), ERROR_SUCCESS);
    std::wstring text;
    ASSERT_EQ(readRegString(HKEY_CURRENT_USER, SettingKey, L"hWnd", text), ERROR_SUCCESS);
    EXPECT_EQ(text, L"4294967295");
    DWORD type = 0, size = 0;
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, SettingKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegQueryValueExW(key, L"hWnd", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 10u * 2 + 2);
}

}  // namespace
