#include "platform/win32/Registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/win32/tests/ChildProcess.h"
#include "testing/TestEnvironment.h"

using namespace win32;

namespace {

const wchar_t kKey[] = L"SOFTWARE\\Test\\Reg";

// A fresh store for every test.
class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = std::make_unique<orvane::testing::TempDir>("registry");
        orvane::testing::setEnv("ORVANE_REGISTRY_DIR", store_->path().c_str());
    }
    void TearDown() override {
        for (HKEY key : open_) RegCloseKey(key);
    }

    HKEY create(HKEY root, const wchar_t* path, REGSAM sam = KEY_ALL_ACCESS) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(root, path, 0, nullptr, 0, sam, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        open_.push_back(key);
        return key;
    }
    HKEY open(HKEY root, const wchar_t* path, REGSAM sam = KEY_READ) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(root, path, 0, sam, &key) != ERROR_SUCCESS) return nullptr;
        open_.push_back(key);
        return key;
    }
    static LSTATUS setText(HKEY key, const wchar_t* name, const std::wstring& text) {
        std::vector<BYTE> data = regTextData(text);
        return RegSetValueExW(key, name, 0, REG_SZ, data.data(), static_cast<DWORD>(data.size()));
    }
    // The value's text, or "<error N>".
    static std::wstring getText(HKEY key, const wchar_t* name) {
        DWORD size = 0, type = 0;
        LSTATUS rc = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
        if (rc != ERROR_SUCCESS) return L"<error " + std::to_wstring(rc) + L">";
        std::vector<BYTE> data(size);
        rc = RegQueryValueExW(key, name, nullptr, &type, data.data(), &size);
        if (rc != ERROR_SUCCESS) return L"<error " + std::to_wstring(rc) + L">";
        return regDataText(data.data(), size);
    }

    std::unique_ptr<orvane::testing::TempDir> store_;
    std::vector<HKEY> open_;
};

TEST_F(Registry, CreateOpensExistingKeysAndMakesParents) {
    DWORD disposition = 0;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"A\\B\\C", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"a\\b\\c\\", 0, nullptr, 0, KEY_READ, nullptr,
                              &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(key);

    EXPECT_NE(open(HKEY_CURRENT_USER, L"A\\B"), nullptr);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"A\\Missing", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"A\\\\B", 0, KEY_READ, &key),
              ERROR_INVALID_PARAMETER);
    // The other hive is separate.
    EXPECT_EQ(open(HKEY_LOCAL_MACHINE, L"A"), nullptr);
}

TEST_F(Registry, SetAndQueryTextAndNumbers) {
    HKEY key = create(HKEY_CURRENT_USER, kKey);
    ASSERT_EQ(setText(key, L"AppPath", L"C:\\Apps\\\u4e2d"), ERROR_SUCCESS);
    DWORD number = 0x12345678;
    ASSERT_EQ(RegSetValueExW(key, L"Count", 0, REG_DWORD, reinterpret_cast<BYTE*>(&number), 4),
              ERROR_SUCCESS);
    ASSERT_EQ(setText(key, nullptr, L"default"), ERROR_SUCCESS);

    HKEY reader = open(HKEY_CURRENT_USER, L"software\\TEST\\reg");
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(getText(reader, L"apppath"), L"C:\\Apps\\\u4e2d");
    EXPECT_EQ(getText(reader, L""), L"default");  // "" and null both name the default value

    DWORD type = 0, size = 4, read = 0;
    ASSERT_EQ(RegQueryValueExW(reader, L"COUNT", nullptr, &type, reinterpret_cast<BYTE*>(&read),
                               &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(read, 0x12345678u);

    // Overwriting changes type and data in place.
    ASSERT_EQ(setText(key, L"Count", L"7"), ERROR_SUCCESS);
    EXPECT_EQ(getText(reader, L"Count"), L"7");
    EXPECT_EQ(getText(reader, L"Missing"), L"<error 2>");
}

TEST_F(Registry, TooSmallBufferReportsTheNeededSize) {
    HKEY key = create(HKEY_CURRENT_USER, kKey);
    std::wstring longText(300, L'x');
    ASSERT_EQ(setText(key, L"Long", longText), ERROR_SUCCESS);

    std::vector<BYTE> buffer(260, 0xAA);
    DWORD size = static_cast<DWORD>(buffer.size()), type = 0;
    EXPECT_EQ(RegQueryValueExW(key, L"Long", nullptr, &type, buffer.data(), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 602u);  // 300 UTF-16 units and the NUL
    EXPECT_EQ(type, REG_SZ);
    buffer.assign(size, 0);
    ASSERT_EQ(RegQueryValueExW(key, L"Long", nullptr, nullptr, buffer.data(), &size), ERROR_SUCCESS);
    EXPECT_EQ(regDataText(buffer.data(), size), longText);

    // A null buffer only asks for the size; a null size with a buffer is refused.
    size = 0;
    EXPECT_EQ(RegQueryValueExW(key, L"Long", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 602u);
    EXPECT_EQ(RegQueryValueExW(key, L"Long", nullptr, nullptr, buffer.data(), nullptr),
              ERROR_INVALID_PARAMETER);
}

TEST_F(Registry, DeleteValuesKeysAndTrees) {
    HKEY key = create(HKEY_CURRENT_USER, L"Del\\Sub\\Leaf");
    ASSERT_EQ(setText(key, L"v", L"1"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(key, L"V"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(key, L"V"), ERROR_FILE_NOT_FOUND);

    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, L"Del\\Sub"), ERROR_ACCESS_DENIED);  // has a child
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, L"Del\\Sub\\Leaf"), ERROR_SUCCESS);
    // A handle of a deleted key answers ERROR_KEY_DELETED.
    EXPECT_EQ(setText(key, L"v", L"1"), ERROR_KEY_DELETED);
    EXPECT_EQ(getText(key, L"v"), L"<error 1018>");
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, L"Del\\Sub\\Leaf"), ERROR_FILE_NOT_FOUND);

    create(HKEY_CURRENT_USER, L"Del\\Sub\\X\\Y");
    HKEY del = create(HKEY_CURRENT_USER, L"Del");
    ASSERT_EQ(setText(del, L"keep", L"1"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, L"Del\\Sub"), ERROR_SUCCESS);
    EXPECT_EQ(open(HKEY_CURRENT_USER, L"Del\\Sub"), nullptr);
    EXPECT_EQ(getText(del, L"keep"), L"1");

    // A null sub key empties the key itself but keeps it.
    create(HKEY_CURRENT_USER, L"Del\\Again");
    EXPECT_EQ(RegDeleteTreeW(del, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(getText(del, L"keep"), L"<error 2>");
    EXPECT_EQ(open(HKEY_CURRENT_USER, L"Del\\Again"), nullptr);
    EXPECT_NE(open(HKEY_CURRENT_USER, L"Del"), nullptr);
}

TEST_F(Registry, AccessRightsAndHandles) {
    create(HKEY_CURRENT_USER, kKey);
    HKEY reader = open(HKEY_CURRENT_USER, kKey, KEY_READ);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(setText(reader, L"v", L"1"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueW(reader, L"v"), ERROR_ACCESS_DENIED);
    HKEY writer = open(HKEY_CURRENT_USER, kKey, KEY_SET_VALUE);
    ASSERT_EQ(setText(writer, L"v", L"1"), ERROR_SUCCESS);
    EXPECT_EQ(getText(writer, L"v"), L"<error 5>");  // no query right
    HKEY child = nullptr;
    EXPECT_EQ(RegCreateKeyExW(reader, L"New", 0, nullptr, 0, KEY_READ, nullptr, &child, nullptr),
              ERROR_ACCESS_DENIED);

    HKEY closed = create(HKEY_CURRENT_USER, L"Closed");
    open_.pop_back();
    EXPECT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(closed), ERROR_INVALID_HANDLE);
    EXPECT_EQ(getText(closed, L"v"), L"<error 6>");
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
}

TEST_F(Registry, EnumeratesKeysByNameAndValuesInSetOrder) {
    HKEY key = create(HKEY_CURRENT_USER, L"Enum");
    for (const wchar_t* name : {L"beta", L"Alpha", L"gamma"}) create(key, name);
    for (const wchar_t* name : {L"z", L"a", L"m"}) ASSERT_EQ(setText(key, name, name), ERROR_SUCCESS);

    std::vector<std::wstring> keys;
    wchar_t name[64];
    for (DWORD i = 0;; ++i) {
        DWORD chars = 64;
        LSTATUS rc = RegEnumKeyExW(key, i, name, &chars, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        ASSERT_EQ(rc, ERROR_SUCCESS);
        EXPECT_EQ(chars, std::wcslen(name));
        keys.push_back(name);
    }
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"Alpha", L"beta", L"gamma"}));

    std::vector<std::wstring> values;
    for (DWORD i = 0;; ++i) {
        DWORD chars = 64, type = 0;
        LSTATUS rc = RegEnumValueW(key, i, name, &chars, nullptr, &type, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        ASSERT_EQ(rc, ERROR_SUCCESS);
        EXPECT_EQ(type, REG_SZ);
        values.push_back(name);
    }
    EXPECT_EQ(values, (std::vector<std::wstring>{L"z", L"a", L"m"}));

    DWORD small = 3;  // "Alpha" needs 6 with its NUL
    EXPECT_EQ(RegEnumKeyExW(key, 0, name, &small, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
}

TEST_F(Registry, ClassesRootMergesUserOverMachine) {
    HKEY machine = create(HKEY_LOCAL_MACHINE, L"Software\\Classes\\CLSID\\{X}");
    ASSERT_EQ(setText(machine, L"Port", L"machine"), ERROR_SUCCESS);
    ASSERT_EQ(setText(machine, L"Only", L"machine"), ERROR_SUCCESS);
    create(HKEY_LOCAL_MACHINE, L"Software\\Classes\\CLSID\\MachineChild");

    HKEY classes = open(HKEY_CLASSES_ROOT, L"clsid\\{x}", KEY_ALL_ACCESS);
    ASSERT_NE(classes, nullptr);
    EXPECT_EQ(getText(classes, L"Port"), L"machine");

    // Writes through HKCR land in the per-user classes and hide the machine's value.
    ASSERT_EQ(setText(classes, L"Port", L"user"), ERROR_SUCCESS);
    HKEY user = open(HKEY_CURRENT_USER, L"Software\\Classes\\CLSID\\{X}");
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(getText(user, L"Port"), L"user");
    EXPECT_EQ(getText(machine, L"Port"), L"machine");
    EXPECT_EQ(getText(classes, L"Port"), L"user");
    EXPECT_EQ(getText(classes, L"Only"), L"machine");

    create(HKEY_CLASSES_ROOT, L"CLSID\\UserChild");
    EXPECT_NE(open(HKEY_CURRENT_USER, L"Software\\Classes\\CLSID\\UserChild"), nullptr);
    EXPECT_EQ(open(HKEY_LOCAL_MACHINE, L"Software\\Classes\\CLSID\\UserChild"), nullptr);

    HKEY clsid = open(HKEY_CLASSES_ROOT, L"CLSID");
    std::set<std::wstring> children;
    wchar_t name[64];
    for (DWORD i = 0;; ++i) {
        DWORD chars = 64;
        if (RegEnumKeyExW(clsid, i, name, &chars, nullptr, nullptr, nullptr, nullptr)) break;
        children.insert(name);
    }
    EXPECT_EQ(children, (std::set<std::wstring>{L"{X}", L"MachineChild", L"UserChild"}));
}

TEST_F(Registry, ThirtyTwoBitViewOfMachineSoftware) {
    HKEY wow = create(HKEY_LOCAL_MACHINE, kKey, KEY_ALL_ACCESS | KEY_WOW64_32KEY);
    ASSERT_EQ(setText(wow, L"AppPath", L"32"), ERROR_SUCCESS);
    HKEY direct = open(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Wow6432Node\\Test\\Reg");
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(getText(direct, L"AppPath"), L"32");
    // Without the flag the key is the 64-bit one, which does not exist.
    EXPECT_EQ(open(HKEY_LOCAL_MACHINE, kKey), nullptr);
    // The flag changes nothing outside HKLM\SOFTWARE.
    HKEY user = create(HKEY_CURRENT_USER, kKey, KEY_ALL_ACCESS | KEY_WOW64_32KEY);
    ASSERT_EQ(setText(user, L"v", L"u"), ERROR_SUCCESS);
    EXPECT_EQ(getText(open(HKEY_CURRENT_USER, kKey), L"v"), L"u");
}

TEST_F(Registry, OddNamesSurviveTheStoreFile) {
    HKEY key = create(HKEY_CURRENT_USER, L"Odd [key] = %41\\sub");
    const std::vector<std::wstring> names = {L"@", L"a=b", L"[x]", L"100%", L"line\nbreak",
                                             L"\u00c9t\u00e9"};
    for (const auto& name : names) ASSERT_EQ(setText(key, name.c_str(), name), ERROR_SUCCESS);
    ASSERT_EQ(setText(key, L"", L"unnamed"), ERROR_SUCCESS);
    HKEY again = open(HKEY_CURRENT_USER, L"odd [KEY] = %41\\SUB");
    ASSERT_NE(again, nullptr);
    for (const auto& name : names) EXPECT_EQ(getText(again, name.c_str()), name);
    EXPECT_EQ(getText(again, nullptr), L"unnamed");
    EXPECT_EQ(getText(again, L"\u00e9T\u00c9"), L"\u00c9t\u00e9");  // folding beyond ASCII
}

TEST_F(Registry, StoreIsPrivateAndAnUnreadableHiveIsLeftAlone) {
    create(HKEY_CURRENT_USER, kKey);
    struct stat info;
    ASSERT_EQ(::stat(store_->path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    std::string hive = store_->file("HKCU.hive");
    ASSERT_EQ(::stat(hive.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const std::string broken = "orvane-registry 1\n[ok]\nnot a value line\n";
    orvane::testing::writeFile(hive, broken);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"ok", 0, KEY_READ, &key), ERROR_BADDB);
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"other", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_BADDB);
    EXPECT_EQ(orvane::testing::readFile(hive), broken);
}

TEST_F(Registry, TemporaryFilesOfKilledWritesGoWhenTheStoreOpens) {
    // What a write killed between its temporary file and the rename leaves, next to files
    // that only look alike.
    const std::vector<std::string> stale = {"HKCU.hive.tmp-a1B2c3", "HKCU.hive.tmp-ZZZZZZ",
                                            "HKLM.hive.tmp-000000"};
    const std::vector<std::string> kept = {"HKCU.hive.tmp-short", "HKCU.hive.tmp-toolong1",
                                           "notes.tmp-abcdef"};
    for (const auto& name : stale) orvane::testing::writeFile(store_->file(name), "partial");
    for (const auto& name : kept) orvane::testing::writeFile(store_->file(name), "other");

    HKEY key = create(HKEY_CURRENT_USER, kKey);
    ASSERT_EQ(setText(key, L"v", L"1"), ERROR_SUCCESS);
    open(HKEY_LOCAL_MACHINE, L"SOFTWARE");  // reads the machine hive, whatever it holds
    for (const auto& name : stale)
        EXPECT_FALSE(orvane::testing::fileExists(store_->file(name))) << name;
    for (const auto& name : kept)
        EXPECT_TRUE(orvane::testing::fileExists(store_->file(name))) << name;
    EXPECT_EQ(getText(key, L"v"), L"1");
}

// ---- other processes --------------------------------------------------------------------

// Runs this test binary again with only the named (disabled) test, the store shared
// through ORVANE_TEST_STORE (the child's own test main points ORVANE_REGISTRY_DIR
// elsewhere). Returns the child's pid.
pid_t spawnChild(const std::string& test, const std::string& store, const std::string& tag) {
    return win32::testing::spawnTest("RegistryChild." + test,
                                     {"ORVANE_TEST_STORE=" + store, "ORVANE_TEST_TAG=" + tag});
}

int waitChild(pid_t pid) { return win32::testing::waitTest(pid); }

constexpr int kWritesPerChild = 60;

// Child side: only ever run through spawnChild.
class RegistryChild : public ::testing::Test {
protected:
    void SetUp() override {
        const char* store = std::getenv("ORVANE_TEST_STORE");
        ASSERT_NE(store, nullptr);
        orvane::testing::setEnv("ORVANE_REGISTRY_DIR", store);
        tag_ = std::getenv("ORVANE_TEST_TAG");
    }
    std::string tag_;
};

TEST_F(RegistryChild, DISABLED_WriteOne) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    std::vector<BYTE> data = regTextData(L"from child");
    ASSERT_EQ(RegSetValueExW(key, L"Shared", 0, REG_SZ, data.data(), static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(RegistryChild, DISABLED_ReadOne) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    std::vector<BYTE> data(64);
    DWORD size = 64;
    ASSERT_EQ(RegQueryValueExW(key, L"Parent", nullptr, nullptr, data.data(), &size), ERROR_SUCCESS);
    EXPECT_EQ(regDataText(data.data(), size), L"from parent");
    RegCloseKey(key);
}

TEST_F(RegistryChild, DISABLED_WriteMany) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    for (int i = 0; i < kWritesPerChild; ++i) {
        std::wstring name = std::wstring(tag_.begin(), tag_.end()) + std::to_wstring(i);
        std::vector<BYTE> data = regTextData(name);
        ASSERT_EQ(RegSetValueExW(key, name.c_str(), 0, REG_SZ, data.data(),
                                 static_cast<DWORD>(data.size())),
                  ERROR_SUCCESS);
    }
    RegCloseKey(key);
}

TEST_F(Registry, ValuesCrossProcesses) {
    ASSERT_EQ(waitChild(spawnChild("DISABLED_WriteOne", store_->path(), "w")), 0);
    HKEY key = open(HKEY_CURRENT_USER, kKey, KEY_ALL_ACCESS);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(getText(key, L"Shared"), L"from child");

    ASSERT_EQ(setText(key, L"Parent", L"from parent"), ERROR_SUCCESS);
    EXPECT_EQ(waitChild(spawnChild("DISABLED_ReadOne", store_->path(), "r")), 0);
}

TEST_F(Registry, ConcurrentWritersFromTwoProcessesLoseNothing) {
    pid_t first = spawnChild("DISABLED_WriteMany", store_->path(), "a");
    pid_t second = spawnChild("DISABLED_WriteMany", store_->path(), "b");
    // This process writes too, into another key of the same hive.
    HKEY own = create(HKEY_CURRENT_USER, L"Own");
    for (int i = 0; i < kWritesPerChild; ++i)
        ASSERT_EQ(setText(own, std::to_wstring(i).c_str(), L"x"), ERROR_SUCCESS);
    ASSERT_EQ(waitChild(first), 0);
    ASSERT_EQ(waitChild(second), 0);

    HKEY key = open(HKEY_CURRENT_USER, kKey);
    ASSERT_NE(key, nullptr);
    for (const wchar_t* tag : {L"a", L"b"})
        for (int i = 0; i < kWritesPerChild; ++i) {
            std::wstring name = tag + std::to_wstring(i);
            EXPECT_EQ(getText(key, name.c_str()), name);
        }
    for (int i = 0; i < kWritesPerChild; ++i) EXPECT_EQ(getText(own, std::to_wstring(i).c_str()), L"x");
}

}  // namespace
