#pragma once
// The interface language and its texts. The language is settled once, when the object is
// built: the one given, else [SETTINGS] "Language" of the current user's Config.ini, else
// the system's interface language; anything but 2052 (Chinese, PRC) becomes 2057
// (English, United Kingdom). Texts come from the install folder's language files:
//   2052: Language\Chinese.ini, Language\ChineseMsg.ini, skin folder "skin\ch\"
//   2057: Language\English.ini, Language\EnglishMsg.ini, skin folder "skin\en\"
// Every lookup reads the file anew; a missing key or file gives an empty text.
// Lookups keep no shared state, so objects may be used from any thread; getSkinFolder
// stores into the object and so belongs to its owner's thread.
#include <string>

#include "foundation/SafeFormat.h"

class LangText {
public:
    static constexpr int Chinese = 2052;
    static constexpr int English = 2057;
    // Message descriptions are cut to this many characters after formatting.
    static constexpr size_t MaxMsgDescChars = 1023;

    // 0 lets the object choose (see above).
    explicit LangText(int language = 0);

    int getLanguage() const { return language_; }

    std::wstring getLangIniPath() const;
    std::wstring getMsgIniPath() const;

    // [COMMON], [FRAMELANGUAGEINFO] and [WINDOWNAME] of the texts file.
    std::wstring getCommonText(const std::wstring& key) const;
    std::wstring getFrameText(const std::wstring& key) const;
    std::wstring getWindowName(const std::wstring& key) const;

    // [MSGTITLE] of the message file: captions of message boxes and balloons.
    std::wstring getMsgTitle(const std::wstring& key) const;
    // [MSGDESC] of the message file as written, before any formatting.
    std::wstring getMsgDescFormat(const std::wstring& key) const;

    // [MSGDESC] of the message file used as a printf format with the arguments. The format
    // comes from a file, so each argument is checked against its conversion: a mismatch
    // shows the argument in its own form and a conversion without an argument stays as
    // written (see foundation/SafeFormat.h). The result is cut to MaxMsgDescChars.
    template <class... Args>
    std::wstring getMsgDesc(const std::wstring& key, const Args&... args) const {
        return orvane::safeFormatCut(MaxMsgDescChars, getMsgDescFormat(key), args...);
    }

    // "skin\ch\" or "skin\en\", relative to the install folder.
    std::wstring getSkinFolder();

    // The language a requested value settles on (the choice above, without the file).
    static int chooseLanguage(int requested);

private:
    std::wstring textOf(const std::wstring& path, const std::wstring& section, const std::wstring& key) const;

    int language_;
    std::wstring skinFolder_;
};

// The process-wide language context for callers without their own object, built with 0 on
// first use (thread-safe) and kept until the process ends.
LangText& globalLangText();

// [MSGTITLE] and [MSGDESC] texts of the process-wide context; getMsgDesc gives the text
// as written (the notice strip uses it as its format).
std::wstring getMsgTitle(const std::wstring& key);
std::wstring getMsgDesc(const std::wstring& key);
