#pragma once
// Execution of a NotifyCommand by its code on the interface thread: page refreshes and
// navigation, transfer progress, notices, balloons and the unread badge. Numbers travel
// as decimal text (a text that is no number reads as 0); pages: 0 my files, 1 shared with
// me, 2 my shares, 3 team spaces. An unknown code does nothing. Interface thread only.
#include "foundation/LangText.h"
#include "platform/tomrel/TomrelRecords.h"
#include "ui/shell/ShellPages.h"
#include "ui/shell/ShellSurface.h"

namespace Orvane {

class CommandTable {
public:
    CommandTable(const ShellPages& pages, ShellSurface& surface, const LangText& texts)
        : pages_(pages), surface_(surface), texts_(texts) {}

    void execute(const NotifyCommand& command);

    // The balloon title and text keys of a new message of code 300; false for a type
    // without a balloon. The text is filled with the message's strings.
    bool messageBalloon(const NotifyCommand& command, std::wstring& title, std::wstring& text) const;

private:
    void refreshPage(const NotifyCommand& command);
    void updateTransfer(const NotifyCommand& command);
    void openFolder(const NotifyCommand& command);
    void serverTaskEnded(const NotifyCommand& command);
    void networkBalloon(const NotifyCommand& command);
    void newMessage(const NotifyCommand& command);
    void resourceBalloon(const std::wstring& titleKey, const std::wstring& textKey);

    const ShellPages& pages_;
    ShellSurface& surface_;
    const LangText& texts_;
};

}  // namespace Orvane
