#pragma once
// DialogBuilderCallbackImpl: the program-wide control factory. The dialog builder asks it
// for every skin class the kit does not know; it answers a new control of the program's own
// class for a name of its table (exact, case-sensitive, the first row wins) and null for
// any other name, so the kit's built-in classes are made then. No state; interface thread.
#include "platform/duilib/UIDlgBuilder.h"

namespace Orvane {

class DialogBuilderCallbackImpl : public DuiLib::IDialogBuilderCallback {
public:
    typedef DuiLib::CControlUI* (*Maker)();
    struct Row {
        const wchar_t* className;
        Maker make;
    };

    // Created on first use and kept to the end of the process.
    static DialogBuilderCallbackImpl* getInstance();

    DuiLib::CControlUI* CreateControl(LPCTSTR className) override;

    // The table in the order it is searched.
    static const Row* rows(int& count);
};

}  // namespace Orvane
