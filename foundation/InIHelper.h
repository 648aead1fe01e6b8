#pragma once
// Typed access to one INI file through the Windows profile calls: the per-user Config.ini,
// the language files and other INI files of the install folder. Nothing is cached; every
// operation opens and closes the file, so a value written by one call, thread or process
// is seen by the next read. Writes replace the file atomically and are serialised per file
// across threads and processes (the profile writer's guarantee).
//
// Values are stored in the "C" locale (no digit grouping), bools as "1" and "0".
// Thread-safe: operations on one object are serialised by its mutex.
#include <cstdint>
#include <mutex>
#include <string>

#include "foundation/StrUtil.h"

class CInIHelper {
public:
    explicit CInIHelper(const std::wstring& path);
    virtual ~CInIHelper();
    CInIHelper(const CInIHelper&) = delete;
    CInIHelper& operator=(const CInIHelper&) = delete;

    // The stored text, or the default when the key or file is missing. A stored text
    // longer than 1023 characters comes back cut to 1023.
    std::wstring GetString(const std::wstring& section, const std::wstring& key,
                           const std::wstring& defaultValue);

    // The stored value read as T (int, int64_t, bool or std::wstring); the default when
    // the key is missing or its text does not begin with a valid T (a bool is only 0 or 1).
    template <class T>
    T GetValue(const std::wstring& section, const std::wstring& key, const T& defaultValue) {
        T value = defaultValue;
        fromWString(GetString(section, key, toWString(defaultValue)), value);
        return value;
    }

    // A literal default reads as text.
    std::wstring GetValue(const std::wstring& section, const std::wstring& key, const wchar_t* defaultValue) {
        return GetValue(section, key, std::wstring(defaultValue ? defaultValue : L""));
    }

    // Stores the value's text (T = int64_t, uint32_t, bool, int or std::wstring), creating
    // the file and the section when missing; an empty text leaves the key present and
    // empty. False when the file could not be written (its folder is missing, say).
    template <class T>
    bool SetValue(const std::wstring& section, const std::wstring& key, const T& value) {
        return SetString(section, key, toWString(value));
    }

    const std::wstring& path() const { return path_; }

private:
    bool SetString(const std::wstring& section, const std::wstring& key, const std::wstring& text);

    std::wstring path_;
    std::mutex mutex_;
};
