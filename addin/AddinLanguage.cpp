/*
 * Keeps the add-in's current language in one plain global and builds a fresh LangText for each
 * lookup, so a changed language takes effect at the next call. The global has no lock.
 */
#include "addin/AddinLanguage.h"

#include "foundation/LangText.h"
#include "foundation/RegistryValues.h"

namespace Orvane {

namespace {
int g_language = 0;
}

int addinLanguage() { return g_language; }

void setAddinLanguage(int language) { g_language = language; }

// Passing 0 names no language, so LangText settles on one and reports it.
int clientLanguage() { return LangText(0).getLanguage(); }

std::wstring addinCommonText(const std::wstring& key) {
    if (g_language == 0) return std::wstring();
    return LangText(g_language).getCommonText(key);
}

std::wstring addinSkinRoot() {
    LangText text(g_language);
    return getAppPath() + text.getSkinFolder();
}

std::wstring addinOfficeSkinFolder() { return addinSkinRoot() + L"Office\\"; }

}  // namespace Orvane
