/*
 * Reads the text form of a type library into a TypeLibrary and registers it by writing a registry
 * script for the Registrar. libraryScript builds the same keys for both directions, so
 * unregistration finds what registration wrote. Methods, help texts and the coclass are parsed but
 * do not go into the script.
 */
#include "platform/com/TypeLibrary.h"

#include <sstream>

namespace com {
namespace {

std::wstring widen(const std::string& text) {
    // The type library text is ASCII.
    return std::wstring(text.begin(), text.end());
}

// The rest of a line after the word: a quoted text.
std::wstring quotedRest(std::istringstream& line) {
    std::string rest;
    std::getline(line, rest);
    size_t open = rest.find('"');
    size_t close = rest.rfind('"');
    // No quote, or a single one, gives an empty text. Otherwise the first and last quotes bound
    // it, so quotes in between are kept.
    if (open == std::string::npos || close == open) return std::wstring();
    return widen(rest.substr(open + 1, close - open - 1));
}

// A missing word leaves text empty, which is no GUID, so a statement cut short is refused here
// too.
bool readGuid(std::istringstream& line, GUID& guid) {
    std::string text;
    line >> text;
    return guidFromString(widen(text), guid);
}

const wchar_t* const kDispatchProxy = L"{00020424-0000-0000-C000-000000000046}";

// A script quoting a name for the registrar.
std::wstring quote(const std::wstring& text) {
    // Doubles the two characters the Lexer treats specially, so the text comes back unchanged:
    // sample's becomes 'sample''s'. A single % in a path would otherwise be taken for the start of
    // a replacement name.
    std::wstring out = L"'";
    for (wchar_t c : text) {
        out += c;
        if (c == L'\'') out += L'\'';
        if (c == L'%') out += L'%';
    }
    return out + L"'";
}

// TypeLib and Interface are shared with other libraries and therefore marked NoRemove; the ids
// below them are this library's and are replaced whole.
std::wstring libraryScript(const TypeLibrary& library, const std::wstring& modulePath) {
    std::wstring libid = guidToString(library.libid);
    std::wstring script = L"HKCR { NoRemove TypeLib { ForceRemove " + libid + L" { " + library.version + L" = s " +
                          quote(library.name) + L" { 0 { win64 = s " + quote(modulePath) +
                          L" } FLAGS = s '0' HELPDIR = s '' } } }\n NoRemove Interface {";
    for (const TypeLibInterface& item : library.interfaces) {
        script += L" ForceRemove " + guidToString(item.iid) + L" = s " + quote(item.name) +
                  L" { ProxyStubClsid32 = s '" + kDispatchProxy + L"' TypeLib = s '" + libid + L"' { val Version = s '" +
                  library.version + L"' } }";
    }
    // Closes Interface and HKCR, which the first part left open.
    return script + L" } }";
}

}  // namespace

bool parseTypeLibrary(const std::string& utf8Text, TypeLibrary& library) {
    // Starts from an empty library, so nothing of an earlier parse remains; after a false return
    // it may be partly filled.
    library = TypeLibrary();
    std::istringstream lines(utf8Text);
    std::string text;
    bool haveLibrary = false;
    while (std::getline(lines, text)) {
        std::istringstream line(text);
        std::string word, name;
        if (!(line >> word) || word[0] == '#') continue;
        if (word == "library") {
            std::string version;
            line >> name;
            if (!readGuid(line, library.libid) || !(line >> version)) return false;
            library.name = widen(name);
            library.version = widen(version);
            haveLibrary = true;
        } else if (word == "interface") {
            TypeLibInterface item;
            std::string kind;
            line >> name;
            if (!readGuid(line, item.iid)) return false;
            // Read to step over the word before the help text; it is not checked or stored.
            line >> kind;
            item.name = widen(name);
            item.help = quotedRest(line);
            library.interfaces.push_back(item);
        } else if (word == "method") {
            // A method belongs to the latest interface, so one must have come before.
            if (library.interfaces.empty() || !(line >> name)) return false;
            library.interfaces.back().methods.push_back(TypeLibMethod{widen(name), quotedRest(line)});
        } else if (word == "coclass") {
            std::string defaultInterface;
            line >> name;
            if (!readGuid(line, library.clsid) || !(line >> defaultInterface)) return false;
            library.coclassName = widen(name);
            library.defaultInterface = widen(defaultInterface);
        } else {
            return false;
        }
    }
    return haveLibrary;
}

HRESULT registerTypeLibrary(const Registrar& registrar, const TypeLibrary& library, const std::wstring& modulePath) {
    return registrar.registerScript(libraryScript(library, modulePath));
}

HRESULT unregisterTypeLibrary(const Registrar& registrar, const TypeLibrary& library) {
    // The path can be empty because deletion goes by key names and flags, not by values.
    return registrar.unregisterScript(libraryScript(library, L""));
}

}  // namespace com
