/*
 * Hands out the single class object for CQuillaneImpl and runs the library's registration from its
 * own resources. registerServer runs the module script, the class script and then the type
 * library, while unregisterServer starts with the class script and leaves the module script for
 * last. Both stop at the first failing step and leave the finished ones as they are. Each step
 * builds its own registrar from perUser_, so setPerUserRegistration has to be called before either
 * of them.
 */
#include "addin/QuillaneModule.h"

#include "addin/CQuillaneImpl.h"
#include "addin/RibbonCallback.h"
#include "foundation/StrUtil.h"
#include "platform/com/Module.h"
#include "platform/com/Registrar.h"
#include "platform/com/TypeLibrary.h"
#include "platform/win32/Locale.h"

namespace com {
const ResourceSet& quillaneResources();
}

namespace Orvane {

namespace {

constexpr int kModuleScript = 101;
constexpr int kClassScript = 106;
constexpr int kTypeLibrary = 1;

class ClassFactory final : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        // The class object offers these two interfaces only; for another iid the caller gets a
        // null pointer, set above.
        if (iid != com::IID_IUnknown && iid != com::IID_IClassFactory) return E_NOINTERFACE;
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    // The class object lives as long as the module.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        // Aggregation is refused before an object is made, so nothing has to be released here.
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        auto* object = new CQuillaneImpl;
        HRESULT hr = object->QueryInterface(iid, out);
        // Drops the factory's own reference. After a successful QueryInterface the caller's
        // reference keeps the object; after a refused one nothing here holds on to it.
        object->Release();
        return hr;
    }
    // Each TRUE needs its FALSE, as both only move the count that lockCount reports.
    HRESULT LockServer(BOOL lock) override {
        if (lock) QuillaneModule::instance().lock();
        else QuillaneModule::instance().unlock();
        return S_OK;
    }
};

ClassFactory g_factory;

// The thread's locale is the system's while the registrar runs.
class SystemLocaleScope {
public:
    // The destructor puts the old locale back, so the early returns of the registration calls
    // restore it too.
    SystemLocaleScope() : saved_(GetThreadLocale()) { SetThreadLocale(LOCALE_SYSTEM_DEFAULT); }
    ~SystemLocaleScope() { SetThreadLocale(saved_); }

private:
    LCID saved_;
};

com::Registrar registrarFor(bool perUser) {
    com::Registrar registrar;
    registrar.setPerUserClasses(perUser);
    registrar.addReplacement(L"APPID", kQuillaneAppId);
    registrar.addReplacement(L"MODULE", QuillaneModule::modulePath());
    return registrar;
}

// False for a missing resource as well as for text that does not parse; callers cannot tell the
// two apart.
bool typeLibrary(com::TypeLibrary& library) {
    std::string text;
    return QuillaneModule::resources().find(L"TYPELIB", kTypeLibrary, text) && com::parseTypeLibrary(text, library);
}

}  // namespace

QuillaneModule& QuillaneModule::instance() {
    static QuillaneModule module;
    return module;
}

const com::ResourceSet& QuillaneModule::resources() { return com::quillaneResources(); }

// The scripts are only looked up, but the type library is parsed in full, so a damaged one shows
// here and not first during registration.
bool QuillaneModule::initialised() const {
    com::TypeLibrary library;
    return resources().has(L"REGISTRY", kModuleScript) && resources().has(L"REGISTRY", kClassScript) &&
           typeLibrary(library);
}

std::wstring QuillaneModule::modulePath() {
    // An address inside this library leads to the library's own file, not to the program that
    // loaded it.
    return utf8ToWide(com::modulePathOf(reinterpret_cast<const void*>(&QuillaneModule::instance)));
}

HRESULT QuillaneModule::getClassObject(REFCLSID clsid, REFIID iid, void** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (clsid != CLSID_QuillaneImpl) return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(iid, out);
}

HRESULT QuillaneModule::runScript(int id, bool registering) {
    std::string script;
    if (!resources().find(L"REGISTRY", id, script)) return E_UNEXPECTED;
    com::Registrar registrar = registrarFor(perUser_);
    const std::wstring text = utf8ToWide(script);
    return registering ? registrar.registerScript(text) : registrar.unregisterScript(text);
}

HRESULT QuillaneModule::updateClassRegistry(bool registering) { return runScript(kClassScript, registering); }

HRESULT QuillaneModule::registerServer() {
    SystemLocaleScope locale;
    HRESULT hr = runScript(kModuleScript, true);
    if (FAILED(hr)) return hr;
    hr = updateClassRegistry(true);
    if (FAILED(hr)) return hr;
    com::TypeLibrary library;
    if (!typeLibrary(library)) return TYPE_E_REGISTRYACCESS;
    return com::registerTypeLibrary(registrarFor(perUser_), library, modulePath());
}

HRESULT QuillaneModule::unregisterServer() {
    SystemLocaleScope locale;
    HRESULT hr = updateClassRegistry(false);
    if (FAILED(hr)) return hr;
    com::TypeLibrary library;
    // The class script has already run by now, so a failure here leaves the class unregistered and
    // the module script's entries in place.
    if (!typeLibrary(library)) return TYPE_E_REGISTRYACCESS;
    hr = com::unregisterTypeLibrary(registrarFor(perUser_), library);
    if (FAILED(hr)) return hr;
    return runScript(kModuleScript, false);
}

}  // namespace Orvane
