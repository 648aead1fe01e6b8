#pragma once
// Type libraries in a text form of our own (the TYPELIB resource), one statement a line:
//   library NAME {LIBID} MAJOR.MINOR
//   interface NAME {IID} dual "help text"
//   method NAME "help text"          (methods of the interface above, in slot order)
//   coclass NAME {CLSID} DEFAULT-INTERFACE
// Registration writes HKCR\TypeLib\{LIBID}\MAJOR.MINOR (name, 0\win64 = module path,
// FLAGS, HELPDIR) and HKCR\Interface\{IID} for each interface (name, ProxyStubClsid32,
// TypeLib with Version); unregistration removes those keys.
#include <string>
#include <vector>

#include "platform/com/ComTypes.h"
#include "platform/com/Registrar.h"

namespace com {

struct TypeLibMethod {
    std::wstring name;
    std::wstring help;
};

struct TypeLibInterface {
    std::wstring name;
    GUID iid;
    std::wstring help;
    std::vector<TypeLibMethod> methods;
};

struct TypeLibrary {
    std::wstring name;
    GUID libid;
    std::wstring version;
    std::vector<TypeLibInterface> interfaces;
    std::wstring coclassName;
    GUID clsid;
    std::wstring defaultInterface;
};

// False for a text that is not of the form above.
bool parseTypeLibrary(const std::string& utf8Text, TypeLibrary& library);

// Through the registrar's classes root; S_OK or the first failure's HRESULT.
HRESULT registerTypeLibrary(const Registrar& registrar, const TypeLibrary& library, const std::wstring& modulePath);
HRESULT unregisterTypeLibrary(const Registrar& registrar, const TypeLibrary& library);

}  // namespace com
