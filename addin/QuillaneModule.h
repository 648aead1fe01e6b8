#pragma once
// The add-in library's module: its lock count, its resources, the class object of
// CQuillaneImpl and the registration behind the five exports (QuillaneExports.h).
// Registration runs the module's registry script (REGISTRY 101), the class script
// (REGISTRY 106) and the type library (TYPELIB 1) through the registrar, with "APPID" and
// "MODULE" replaced; per-user registration sends the class keys to HKCU\Software\Classes.
#include <atomic>
#include <string>

#include "platform/com/ComInterfaces.h"
#include "platform/com/Resources.h"

namespace Orvane {

constexpr const wchar_t kQuillaneAppId[] = L"{E3A07C5B-2D91-4B6F-8E14-7B9C0D2A5F83}";

class QuillaneModule {
public:
    static QuillaneModule& instance();
    static const com::ResourceSet& resources();

    void lock() { ++locks_; }
    void unlock() { --locks_; }
    long lockCount() const { return locks_; }

    // False when the module could not initialise (its resources are incomplete); the
    // library then refuses to load.
    bool initialised() const;

    HRESULT getClassObject(REFCLSID clsid, REFIID iid, void** out);
    HRESULT registerServer();
    HRESULT unregisterServer();
    void setPerUserRegistration(bool perUser) { perUser_ = perUser; }
    bool perUserRegistration() const { return perUser_; }

    // The library's own path, as InprocServer32 names it.
    static std::wstring modulePath();

private:
    QuillaneModule() = default;
    // The class's registry hook: runs REGISTRY 106.
    HRESULT updateClassRegistry(bool registering);
    HRESULT runScript(int id, bool registering);

    std::atomic<long> locks_{0};
    bool perUser_ = false;
};

}  // namespace Orvane
