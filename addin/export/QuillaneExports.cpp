/*
 * Forwards the library's entry points to the single QuillaneModule instance, which keeps the lock
 * count and the registration mode. DllInstall settles the mode first and then goes through the
 * same register and unregister exports.
 */
#include "addin/export/QuillaneExports.h"

#include <cwctype>
#include <string>

#include "addin/QuillaneModule.h"

using Orvane::QuillaneModule;

BOOL DllMain(HINSTANCE, DWORD reason, void*) {
    if (reason == DLL_PROCESS_ATTACH && !QuillaneModule::instance().initialised()) return FALSE;
    return TRUE;
}

HRESULT DllCanUnloadNow() { return QuillaneModule::instance().lockCount() == 0 ? S_OK : S_FALSE; }

HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    return QuillaneModule::instance().getClassObject(clsid, iid, out);
}

HRESULT DllRegisterServer() { return QuillaneModule::instance().registerServer(); }

HRESULT DllUnregisterServer() { return QuillaneModule::instance().unregisterServer(); }

HRESULT DllInstall(BOOL install, const wchar_t* commandLine) {
    if (commandLine != nullptr) {
        std::wstring lower;
        for (const wchar_t* c = commandLine; *c; ++c) lower += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(*c)));
        // The whole text must match, so "users" leaves the mode as it was.
        if (lower == L"user") QuillaneModule::instance().setPerUserRegistration(true);
    }
    if (!install) return DllUnregisterServer();
    HRESULT hr = DllRegisterServer();
    // A registration that fails part way is undone, while the caller still gets the first error.
    if (FAILED(hr)) DllUnregisterServer();
    return hr;
}
