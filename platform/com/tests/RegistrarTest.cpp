// The registrar's scripts and type libraries over the registry stand-in.
#include <gtest/gtest.h>

#include "platform/com/Registrar.h"
#include "platform/com/TypeLibrary.h"
#include "platform/win32/Registry.h"

namespace {

// A key that cannot be opened for whatever reason counts as missing.
bool keyExists(HKEY hive, const std::wstring& key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(hive, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
    RegCloseKey(handle);
    return true;
}

// The value's text, or "(none)".
std::wstring text(HKEY hive, const std::wstring& key, const wchar_t* value = nullptr) {
    // With value left null the key's default value is read.
    HKEY handle = nullptr;
    if (RegOpenKeyExW(hive, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return L"(none)";
    // Data of more than 1024 bytes does not fit and would read as "(none)".
    BYTE data[1024];
    DWORD size = sizeof data, type = 0;
    LSTATUS status = RegQueryValueExW(handle, value, nullptr, &type, data, &size);
    RegCloseKey(handle);
    if (status != ERROR_SUCCESS) return L"(none)";
    // Numbers come back as decimal text, so a script's d 3 is compared with "3".
    if (type == REG_DWORD) return std::to_wstring(*reinterpret_cast<DWORD*>(data));
    std::wstring out = win32::regDataText(data, size);
    // Cuts the text at the terminating null, which may be part of the stored data.
    return out.substr(0, out.find(L'\0'));
}

// Brings together the forms the scripts allow: a class id as key name and as text, plain, NoRemove
// and ForceRemove keys, a replacement, a doubled quote in a quoted key name, a doubled percent
// sign, and values of both types.
const wchar_t kScript[] =
    L"HKCR\n"
    L"{\n"
    L"  Sample.1 = s 'Sample Class' { CLSID = s '{11111111-2222-3333-4444-555555555555}' }\n"
    L"  NoRemove CLSID\n"
    L"  {\n"
    L"    ForceRemove {11111111-2222-3333-4444-555555555555} = s 'Sample Class'\n"
    L"    {\n"
    L"      InprocServer32 = s '%MODULE%' { val ThreadingModel = s 'Apartment' }\n"
    L"      'It''s quoted' = s '100%%'\n"
    L"    }\n"
    L"  }\n"
    L"}\n"
    L"HKCU { NoRemove Software { NoRemove Vendor { Sample { val Count = d 3 val Name = s 'x' } } } }\n";

// Builds a new registrar for each call, so nothing but the registry carries over from registering
// to unregistering.
com::Registrar registrar(bool perUser) {
    com::Registrar r;
    r.setPerUserClasses(perUser);
    r.addReplacement(L"MODULE", L"C:\\lib\\sample.so");
    return r;
}

TEST(RegistrarTest, RegistrationWritesEveryKeyAndValueUnderTheChosenClassesRoot) {
    // The second pass checks that the machine hive lacks the class id, which holds because the
    // first pass has unregistered it there.
    for (bool perUser : {false, true}) {
        const HKEY classes = perUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
        const HKEY other = perUser ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
        const std::wstring clsid = L"Software\\Classes\\CLSID\\{11111111-2222-3333-4444-555555555555}";
        ASSERT_EQ(S_OK, registrar(perUser).registerScript(kScript));
        EXPECT_EQ(L"Sample Class", text(classes, L"Software\\Classes\\Sample.1"));
        EXPECT_EQ(L"C:\\lib\\sample.so", text(classes, clsid + L"\\InprocServer32"));
        EXPECT_EQ(L"Apartment", text(classes, clsid + L"\\InprocServer32", L"ThreadingModel"));
        EXPECT_EQ(L"100%", text(classes, clsid + L"\\It's quoted"));
        // HKCU in a script does not depend on the per-user setting, so this value is in the user
        // hive in both passes.
        EXPECT_EQ(L"3", text(HKEY_CURRENT_USER, L"Software\\Vendor\\Sample", L"Count"));
        EXPECT_FALSE(keyExists(other, clsid));

        ASSERT_EQ(S_OK, registrar(perUser).unregisterScript(kScript));
        // Sample.1 and the class id go with all that is below them, while CLSID stays because it
        // is marked NoRemove.
        EXPECT_FALSE(keyExists(classes, L"Software\\Classes\\Sample.1"));
        EXPECT_FALSE(keyExists(classes, clsid));
        EXPECT_TRUE(keyExists(classes, L"Software\\Classes\\CLSID"));
        // Sample has no flag, so it is deleted along with Count and Name; Vendor above it is
        // NoRemove and stays.
        EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, L"Software\\Vendor\\Sample"));
        EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, L"Software\\Vendor"));
        // Unregistering what is not there is no failure.
        EXPECT_EQ(S_OK, registrar(perUser).unregisterScript(kScript));
    }
}

TEST(RegistrarTest, ForceRemoveReplacesAKeyWholeAndDeleteRemovesIt) {
    const std::wstring key = L"Software\\Classes\\CLSID\\{11111111-2222-3333-4444-555555555555}";
    ASSERT_EQ(S_OK, registrar(true).registerScript(kScript));
    HKEY handle = nullptr;
    // Plants a subkey the script does not name. Creating keys over the old ones would leave it, so
    // its absence later shows that the tree was deleted first.
    ASSERT_EQ(0, RegCreateKeyExW(HKEY_CURRENT_USER, (key + L"\\Leftover").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                 nullptr, &handle, nullptr));
    RegCloseKey(handle);
    ASSERT_EQ(S_OK, registrar(true).registerScript(kScript));
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, key + L"\\Leftover"));
    // When registering, NoRemove has no effect of its own: Software is opened like a plain key,
    // and Delete then takes Vendor with everything in it.
    ASSERT_EQ(S_OK, registrar(true).registerScript(L"HKCU { NoRemove Software { Delete Vendor } }"));
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, L"Software\\Vendor"));
}

TEST(RegistrarTest, AScriptThatDoesNotParseWritesNothing) {
    const wchar_t* const bad[] = {
        L"HKCU { Software { Sample = s 'open } }",        // quote not closed
        L"HKCU { Software { Sample = x 'y' } }",          // unknown type
        L"HKCU { Software { Sample = s '%UNKNOWN%' } }",  // no such replacement
        L"HKXX { Software { Sample } }",                  // unknown root
        L"HKCU { Software { Sample }",                    // brace not closed
        L"HKCU { val Top = s 'x' }",                      // a value outside a key
    };
    // The scripts fail at two stages. The open quote, the type x, the unknown replacement and the
    // missing brace stop the parser; HKXX and the value directly under HKCU parse, and run()
    // refuses them before it writes.
    for (const wchar_t* script : bad) {
        EXPECT_EQ(E_INVALIDARG, registrar(true).registerScript(script)) << script;
        EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, L"Software\\Sample")) << script;
    }
}

TEST(RegistrarTest, ATypeLibraryRegistersItsLibraryAndInterfaces) {
    // The comment line is skipped, and the two methods must end up in ISample, the interface
    // before them.
    const char source[] =
        "# comment\n"
        "library SampleLib {19B8E5C4-7C2D-4F06-B3A1-5D8E2C7F9A60} 1.0\n"
        "interface ISample {C3E1F7A2-5B84-4D19-9E6A-2F0B8D4C7A15} dual \"ISample Interface\"\n"
        "method First \"first one\"\n"
        "method Second \"second one\"\n"
        "coclass Sample {11111111-2222-3333-4444-555555555555} ISample\n";
    com::TypeLibrary library;
    ASSERT_TRUE(com::parseTypeLibrary(source, library));
    ASSERT_EQ(1u, library.interfaces.size());
    ASSERT_EQ(2u, library.interfaces[0].methods.size());
    EXPECT_EQ(L"Second", library.interfaces[0].methods[1].name);
    EXPECT_EQ(L"second one", library.interfaces[0].methods[1].help);
    EXPECT_EQ(L"ISample", library.defaultInterface);
    com::TypeLibrary broken;
    // Refused at the malformed id, before the missing library line comes into play.
    EXPECT_FALSE(com::parseTypeLibrary("interface I {bad} dual\n", broken));

    // The apostrophe in the path is doubled for the script and made single again by the lexer, so
    // the registry must show the path as given here.
    ASSERT_EQ(S_OK, com::registerTypeLibrary(registrar(true), library, L"C:\\lib\\sample's.so"));
    const std::wstring lib = L"Software\\Classes\\TypeLib\\{19B8E5C4-7C2D-4F06-B3A1-5D8E2C7F9A60}\\1.0";
    EXPECT_EQ(L"SampleLib", text(HKEY_CURRENT_USER, lib));
    EXPECT_EQ(L"C:\\lib\\sample's.so", text(HKEY_CURRENT_USER, lib + L"\\0\\win64"));
    const std::wstring iface = L"Software\\Classes\\Interface\\{C3E1F7A2-5B84-4D19-9E6A-2F0B8D4C7A15}";
    EXPECT_EQ(L"ISample", text(HKEY_CURRENT_USER, iface));
    EXPECT_EQ(L"1.0", text(HKEY_CURRENT_USER, iface + L"\\TypeLib", L"Version"));
    ASSERT_EQ(S_OK, com::unregisterTypeLibrary(registrar(true), library));
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, lib));
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, iface));
    // The shared TypeLib key outlives the library because the generated script marks it NoRemove.
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, L"Software\\Classes\\TypeLib"));
}

}  // namespace
