#pragma once
// The registrar: runs registry scripts for registration and unregistration over the
// registry stand-in, and registers type libraries.
//
// Script form (as the resource files hold it):
//   script  := root '{' key* '}' ...      root: HKCR HKCU HKLM (or their HKEY_ names)
//   key     := [NoRemove|ForceRemove|Delete] name ['=' type value] ['{' (key|val)* '}']
//   val     := 'val' name '=' type value   type: s (text) or d (DWORD, decimal)
//   names and values are bare words or quoted 'like this' ('' inside for a quote);
//   %NAME% inside a quoted text is replaced by the replacement NAME.
// Registration creates every key and value; ForceRemove deletes the key's whole tree
// first; Delete deletes the key. Unregistration deletes each key with its tree except
// NoRemove keys, which stay and are only descended into (their values are deleted).
// HKCR goes to HKLM\Software\Classes, or with per-user classes to HKCU\Software\Classes.
#include <map>
#include <string>

#include "platform/com/ComTypes.h"

namespace com {

class Registrar {
public:
    void addReplacement(const std::wstring& name, const std::wstring& value) { replacements_[name] = value; }
    void setPerUserClasses(bool perUser) { perUser_ = perUser; }
    bool perUserClasses() const { return perUser_; }

    // S_OK, E_INVALIDARG for a script that does not parse (nothing written), or the
    // HRESULT of the first registry failure (the steps before it stay done).
    HRESULT registerScript(const std::wstring& script) const;
    HRESULT unregisterScript(const std::wstring& script) const;

    // The classes key that HKCR stands for here ("Software\Classes" under the hive).
    HKEY classesHive() const;

private:
public:
    struct Node;

private:
    HRESULT run(const std::wstring& script, bool registering) const;
    std::map<std::wstring, std::wstring> replacements_;
    bool perUser_ = false;
};

}  // namespace com
