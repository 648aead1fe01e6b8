#pragma once
// Result codes of the service libraries turned into user texts: a description of what went
// wrong and an advice what to do, from the error file of the interface language:
// Language\ChineseError.ini for 2052, else Language\EnglishError.ini, under the install
// folder. The file is a list of lines; each line holding "<ErrorMsg" is one entry with the
// attributes cd (the code), des and advice, e.g.
//   <ErrorMsg cd="-9538" des="Orvane Desk is not running." advice="Start it."/>
// read in the ANSI code page. The first line of a code wins; the code -1 gives the texts
// of every code without an entry (there the last -1 line wins).
#include <memory>
#include <string>

namespace Orvane {

class ErrorConfMgr {
public:
    virtual ~ErrorConfMgr() = default;
    // Reads the file: 0 when it exists (whatever it holds), -1 when it does not.
    virtual int load() = 0;
    // The code's text, else the default text (code -1); empty when neither exists.
    virtual std::wstring getDescription(int code) = 0;
    virtual std::wstring getAdvice(int code) = 0;

    // The process-wide table, built and loaded on first use with the language of the
    // process-wide language context (thread-safe), then read-only; never freed.
    static ErrorConfMgr* getInstance();
    // A table over the given file, loaded; for tools and tests.
    static std::unique_ptr<ErrorConfMgr> create(const std::wstring& path);
};

// Install folder + the error file of the process-wide language.
std::wstring getErrorIniPath();

}  // namespace Orvane
