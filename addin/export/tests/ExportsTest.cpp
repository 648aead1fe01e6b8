// libquillane.so as a setup program and an office program use it: its exports, the keys
// its registration writes and removes, per user or for the machine, and its class object.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "addin/export/QuillaneExports.h"
#include "foundation/RegistryValues.h"
#include "platform/com/Module.h"
#include "platform/com/OfficeInterfaces.h"
#include "platform/win32/Registry.h"

namespace {

const wchar_t kClsid[] = L"{4F7C2D90-B1E6-4A38-8D52-E09A6C3B7F21}";
const wchar_t kLibid[] = L"{19B8E5C4-7C2D-4F06-B3A1-5D8E2C7F9A60}";

// Loads the library and looks its exports up by name, as a host does. The function pointers belong
// to the loaded module, so they must not be used after module_ is gone. Loading does not call
// DllMain; each test does that itself before using the other exports.
class Library {
public:
    Library() {
        std::string error;
        module_ = com::LoadedModule::load(QUILLANE_LIBRARY, error);
        EXPECT_TRUE(module_) << error;
        dllMain = reinterpret_cast<DllMainFunction>(module_->symbol("DllMain"));
        install = reinterpret_cast<DllInstallFunction>(module_->symbol("DllInstall"));
        getClassObject = reinterpret_cast<DllGetClassObjectFunction>(module_->symbol("DllGetClassObject"));
        canUnload = reinterpret_cast<DllCanUnloadNowFunction>(module_->symbol("DllCanUnloadNow"));
        registerServer = reinterpret_cast<DllRegisterServerFunction>(module_->symbol("DllRegisterServer"));
        // DllUnregisterServer has the same signature as DllRegisterServer and so shares its
        // pointer type.
        unregisterServer = reinterpret_cast<DllRegisterServerFunction>(module_->symbol("DllUnregisterServer"));
    }
    std::unique_ptr<com::LoadedModule> module_;
    DllMainFunction dllMain = nullptr;
    DllInstallFunction install = nullptr;
    DllGetClassObjectFunction getClassObject = nullptr;
    DllCanUnloadNowFunction canUnload = nullptr;
    DllRegisterServerFunction registerServer = nullptr;
    DllRegisterServerFunction unregisterServer = nullptr;
};

bool keyExists(HKEY hive, const std::wstring& key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(hive, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
    RegCloseKey(handle);
    return true;
}

// The status of the read is dropped; a missing key shows up as a text that differs from the
// expected one.
std::wstring text(HKEY hive, const std::wstring& key, const std::wstring& value = L"") {
    std::wstring out;
    readRegString(hive, key, value, out);
    return out;
}

const wchar_t* const kPrograms[] = {L"Word", L"Excel", L"PowerPoint"};

std::wstring addinKey(const wchar_t* program) {
    return std::wstring(L"Software\\Microsoft\\Office\\") + program + L"\\Addins\\OrvaneQuillane";
}

// Checks a complete registration. Only the class keys follow the hive passed in; the add-in keys
// of the three programs are expected under the current user in both modes. The ASSERT inside
// leaves just this helper, so the calling test runs on after it.
void expectRegisteredUnder(HKEY classesHive) {
    const std::wstring classes = L"Software\\Classes\\";
    const std::wstring clsid = classes + L"CLSID\\" + kClsid;
    EXPECT_EQ(L"QuillaneImpl Class", text(classesHive, classes + L"OrvaneQuillane.1"));
    EXPECT_EQ(kClsid, text(classesHive, classes + L"OrvaneQuillane.1\\CLSID"));
    EXPECT_EQ(L"OrvaneQuillane.1", text(classesHive, classes + L"OrvaneQuillane\\CurVer"));
    EXPECT_EQ(L"QuillaneImpl Class", text(classesHive, clsid));
    EXPECT_EQ(L"OrvaneQuillane.1", text(classesHive, clsid + L"\\ProgID"));
    EXPECT_EQ(L"OrvaneQuillane", text(classesHive, clsid + L"\\VersionIndependentProgID"));
    EXPECT_TRUE(keyExists(classesHive, clsid + L"\\Programmable"));
    // Only the file name is compared, since the directory depends on where the library was built.
    EXPECT_NE(std::wstring::npos, text(classesHive, clsid + L"\\InprocServer32").find(L"libquillane.so"));
    EXPECT_EQ(L"Apartment", text(classesHive, clsid + L"\\InprocServer32", L"ThreadingModel"));
    EXPECT_EQ(kLibid, text(classesHive, clsid + L"\\TypeLib"));
    EXPECT_EQ(L"1.0", text(classesHive, clsid + L"\\Version"));
    EXPECT_EQ(L"QuillaneLib", text(classesHive, classes + L"TypeLib\\" + kLibid + L"\\1.0"));
    for (const wchar_t* program : kPrograms) {
        EXPECT_EQ(L"Orvane Addin", text(HKEY_CURRENT_USER, addinKey(program), L"Description")) << program;
        EXPECT_EQ(L"Orvane Addin", text(HKEY_CURRENT_USER, addinKey(program), L"FriendlyName")) << program;
        HKEY handle = nullptr;
        ASSERT_EQ(0, RegOpenKeyExW(HKEY_CURRENT_USER, addinKey(program).c_str(), 0, KEY_READ, &handle));
        DWORD behavior = 0, type = 0, size = sizeof behavior;
        // The type is read along with the value, because the number has to be stored as a
        // REG_DWORD and not as text.
        EXPECT_EQ(0, RegQueryValueExW(handle, L"LoadBehavior", nullptr, &type, reinterpret_cast<BYTE*>(&behavior), &size));
        RegCloseKey(handle);
        EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
        EXPECT_EQ(3u, behavior);
    }
}

// Each row gives a command line, the hive that must receive the class keys and the hive that must
// stay without them. A null command line and the near miss "users" both register for the machine.
TEST(QuillaneExportsTest, TheCommandLineUserInAnyCaseRegistersPerUser) {
    const struct {
        const wchar_t* commandLine;
        HKEY classes;
        HKEY other;
    } cases[] = {
        {nullptr, HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER},
        {L"users", HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER},
        {L"USER", HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE},
        {L"uSeR", HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE},
    };
    for (const auto& c : cases) {
        Library library;  // a fresh load: per-user registration is the module's state
        ASSERT_TRUE(library.dllMain(nullptr, DLL_PROCESS_ATTACH, nullptr));
        ASSERT_EQ(S_OK, library.install(TRUE, c.commandLine));
        expectRegisteredUnder(c.classes);
        // This holds only because every row unregisters at its end: the machine keys left by
        // "users" would otherwise fail the row "USER".
        EXPECT_FALSE(keyExists(c.other, std::wstring(L"Software\\Classes\\CLSID\\") + kClsid));
        // The same command line is passed again, so the keys are removed from the hive they were
        // written to.
        ASSERT_EQ(S_OK, library.install(FALSE, c.commandLine));
        library.dllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
    }
}

TEST(QuillaneExportsTest, UnregistrationLeavesTheSharedKeysAndRemovesItsOwn) {
    Library library;
    ASSERT_TRUE(library.dllMain(nullptr, DLL_PROCESS_ATTACH, nullptr));
    // Install with "user" switches the module to per-user mode, and the mode stays. The plain
    // unregister and register calls below carry no command line and work on the current user's
    // hive for that reason.
    ASSERT_EQ(S_OK, library.install(TRUE, L"user"));
    ASSERT_EQ(S_OK, library.unregisterServer());
    const std::wstring classes = L"Software\\Classes\\";
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, classes + L"OrvaneQuillane"));
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, classes + L"OrvaneQuillane.1"));
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, classes + L"CLSID\\" + kClsid));
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, classes + L"TypeLib\\" + kLibid));
    // The parent key CLSID is shared with the classes of other programs, so it has to survive; the
    // same goes for each program's Addins key below.
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, classes + L"CLSID"));
    for (const wchar_t* program : kPrograms) {
        EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, addinKey(program))) << program;
        EXPECT_TRUE(keyExists(HKEY_CURRENT_USER,
                              std::wstring(L"Software\\Microsoft\\Office\\") + program + L"\\Addins"))
            << program;
    }
    // Registering again after a registration replaces the class key whole.
    ASSERT_EQ(S_OK, library.registerServer());
    // The second call finds all keys in place and must still succeed and leave a complete
    // registration.
    ASSERT_EQ(S_OK, library.registerServer());
    expectRegisteredUnder(HKEY_CURRENT_USER);
}

// Follows the lock count through the life of one add-in object: free with only the factory held,
// locked while the object lives, free again after its last release.
TEST(QuillaneExportsTest, TheClassObjectMakesTheAddinAndHoldsTheLibrary) {
    Library library;
    ASSERT_TRUE(library.dllMain(nullptr, DLL_PROCESS_ATTACH, nullptr));
    GUID clsid, other;
    com::guidFromString(kClsid, clsid);
    // The type library's identifier is well formed but names no class, which makes it a fitting
    // unknown class for the refusal below.
    com::guidFromString(kLibid, other);
    IClassFactory* factory = nullptr;
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, library.getClassObject(other, com::IID_IClassFactory, reinterpret_cast<void**>(&factory)));
    ASSERT_EQ(S_OK, library.getClassObject(clsid, com::IID_IClassFactory, reinterpret_cast<void**>(&factory)));
    // The factory alone does not keep the library loaded; S_OK here means that the lock count is
    // still 0.
    EXPECT_EQ(S_OK, library.canUnload());
    _IDTExtensibility2* addin = nullptr;
    ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, com::IID__IDTExtensibility2, reinterpret_cast<void**>(&addin)));
    EXPECT_EQ(S_FALSE, library.canUnload());
    IRibbonExtensibility* ribbon = nullptr;
    EXPECT_EQ(S_OK, addin->QueryInterface(com::IID_IRibbonExtensibility, reinterpret_cast<void**>(&ribbon)));
    // QueryInterface added a reference of its own. Both this one and the one from CreateInstance
    // must be given back, or canUnload would still answer S_FALSE below.
    ribbon->Release();
    // Passing an outer object asks for aggregation, which the factory refuses. The variable ribbon
    // serves only as a place for the result and is not used again.
    EXPECT_EQ(CLASS_E_NOAGGREGATION, factory->CreateInstance(addin, com::IID_IUnknown, reinterpret_cast<void**>(&ribbon)));
    addin->Release();
    EXPECT_EQ(S_OK, library.canUnload());
    // The factory's code lies in the library, so it is released before the library object goes out
    // of scope.
    factory->Release();
}

}  // namespace
