/*
 * Settles on one of two languages at construction and turns each text lookup into a file path, a
 * section and a key. The getters differ only in file and section and share textOf for the reading.
 * The free functions at the end do the same through one process-wide object.
 */
#include "foundation/LangText.h"

#include "foundation/InIHelper.h"
#include "foundation/PathUtil.h"
#include "foundation/RegistryValues.h"
#include "foundation/UserConfig.h"
#include "platform/win32/Locale.h"

namespace {

std::wstring installFile(const wchar_t* relative) {
    return normalizePath(getAppPath() + relative);
}

}  // namespace

LangText::LangText(int language) : language_(chooseLanguage(language)) {}

int LangText::chooseLanguage(int requested) {
    // The steps cascade: 0 asks the user setting, and a setting of -1 or none asks the system. A
    // requested -1 skips the user setting. A system language of 1033 ends as 2057.
    int language = requested;
    if (language == 0) language = getUserConfigInt(L"SETTINGS", L"Language", -1);
    if (language == -1) language = GetUserDefaultUILanguage();
    return language == Chinese ? Chinese : English;
}

std::wstring LangText::getLangIniPath() const {
    return installFile(language_ == Chinese ? L"Language\\Chinese.ini" : L"Language\\English.ini");
}

std::wstring LangText::getMsgIniPath() const {
    return installFile(language_ == Chinese ? L"Language\\ChineseMsg.ini" : L"Language\\EnglishMsg.ini");
}

std::wstring LangText::textOf(const std::wstring& path, const std::wstring& section,
                              const std::wstring& key) const {
    // A local reader per lookup keeps this method const and free of shared state; the reader's
    // limit of 1023 characters applies to the texts.
    CInIHelper ini(path);
    return ini.GetString(section, key, L"");
}

std::wstring LangText::getCommonText(const std::wstring& key) const {
    return textOf(getLangIniPath(), L"COMMON", key);
}

std::wstring LangText::getFrameText(const std::wstring& key) const {
    return textOf(getLangIniPath(), L"FRAMELANGUAGEINFO", key);
}

std::wstring LangText::getWindowName(const std::wstring& key) const {
    return textOf(getLangIniPath(), L"WINDOWNAME", key);
}

std::wstring LangText::getMsgTitle(const std::wstring& key) const {
    return textOf(getMsgIniPath(), L"MSGTITLE", key);
}

std::wstring LangText::getMsgDescFormat(const std::wstring& key) const {
    return textOf(getMsgIniPath(), L"MSGDESC", key);
}

std::wstring LangText::getSkinFolder() {
    skinFolder_ = language_ == Chinese ? L"skin\\ch\\" : L"skin\\en\\";
    return skinFolder_;
}

LangText& globalLangText() {
    // The language is chosen on the first call, so a setting changed later has no effect on this
    // object.
    static LangText global;
    return global;
}

std::wstring getMsgTitle(const std::wstring& key) { return globalLangText().getMsgTitle(key); }

std::wstring getMsgDesc(const std::wstring& key) { return globalLangText().getMsgDescFormat(key); }
