#pragma once
// One key of the current user's Config.ini per call:
//   <local app data>\Orvane_Desk\UserData\<user id>\<user id>\Config.ini
// with the user id of the setting value "UserID". No user is known when that id is 0 or
// the local application data folder is empty: getters then return the default without
// touching any file and setters write nothing. Folders are not created here, so a write
// before the user's folder exists is lost. Each call opens the file anew (CInIHelper), so
// values written in one call, thread or process are read by the next; writes are atomic.
// Sections in use: "SETTINGS", "TRANSTASK", "NETWORK", "USERINFO". Thread-safe.
#include <cstdint>
#include <string>

// The per-user file path, "/" turned into "\"; empty when no user is known.
std::wstring getUserConfigPath();
// Makes the signed-in user of that id the current one ("UserID", its low 32 bits) and
// creates the folder of its file, so the writes that follow are kept.
void setCurrentUser(int64_t userId);

int getUserConfigInt(const std::wstring& section, const std::wstring& key, int defaultValue);
int64_t getUserConfigInt64(const std::wstring& section, const std::wstring& key, int64_t defaultValue);
bool getUserConfigBool(const std::wstring& section, const std::wstring& key, bool defaultValue);
std::wstring getUserConfigString(const std::wstring& section, const std::wstring& key,
                                 const std::wstring& defaultValue);

void setUserConfigInt(const std::wstring& section, const std::wstring& key, int value);
void setUserConfigInt64(const std::wstring& section, const std::wstring& key, int64_t value);
void setUserConfigUInt(const std::wstring& section, const std::wstring& key, uint32_t value);
void setUserConfigBool(const std::wstring& section, const std::wstring& key, bool value);
void setUserConfigString(const std::wstring& section, const std::wstring& key, const std::wstring& value);
// Leaves the key present with an empty value.
void clearUserConfigValue(const std::wstring& section, const std::wstring& key);

// Names the backup engine and the local service use for the same calls.
int64_t readConfigInt64(const std::wstring& section, const std::wstring& key, int64_t defaultValue);
void writeConfigInt64(const std::wstring& section, const std::wstring& key, int64_t value);
void writeConfigString(const std::wstring& section, const std::wstring& key, const std::wstring& value);
