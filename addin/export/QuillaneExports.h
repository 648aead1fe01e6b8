#pragma once
// The five exports of libquillane.so, as an in-process COM server has them. The host calls
// DllMain itself after loading the library (DLL_PROCESS_ATTACH) and before unloading it.
#include "platform/com/ComTypes.h"

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1

extern "C" {
__attribute__((visibility("default"))) BOOL DllMain(HINSTANCE instance, DWORD reason, void* reserved);
__attribute__((visibility("default"))) HRESULT DllCanUnloadNow();
__attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out);
__attribute__((visibility("default"))) HRESULT DllRegisterServer();
__attribute__((visibility("default"))) HRESULT DllUnregisterServer();
// commandLine "user" (any case) registers per user; install false unregisters.
__attribute__((visibility("default"))) HRESULT DllInstall(BOOL install, const wchar_t* commandLine);
}

// The host's view of the exports.
typedef BOOL (*DllMainFunction)(HINSTANCE, DWORD, void*);
typedef HRESULT (*DllCanUnloadNowFunction)();
typedef HRESULT (*DllGetClassObjectFunction)(REFCLSID, REFIID, void**);
typedef HRESULT (*DllRegisterServerFunction)();
typedef HRESULT (*DllInstallFunction)(BOOL, const wchar_t*);
