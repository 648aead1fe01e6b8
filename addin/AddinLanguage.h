#pragma once
// The add-in's current language (one number per process, 0 until the add-in connects) and
// the texts and skin folder it chooses. Interface thread only.
#include <string>

namespace Orvane {

int addinLanguage();
void setAddinLanguage(int language);
// The language of the client's settings (Config.ini "Language", else the system's).
int clientLanguage();

// The [COMMON] text of key in the add-in's current language; empty while it is 0.
std::wstring addinCommonText(const std::wstring& key);
// <install folder><language skin folder>, and its "Office\" folder.
std::wstring addinSkinRoot();
std::wstring addinOfficeSkinFolder();

}  // namespace Orvane
