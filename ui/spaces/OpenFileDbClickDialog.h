#pragma once
// OpenFileDbClickDialog: the small modal window shown when the user double-clicks a cloud
// file. It shows the file's name and icon (its thumbnail when there is one) and offers to
// open it (only for a type that can be opened) or to save it; the caller decides what the
// answer does. Interface thread only; the object outlives its window.
#include "foundation/FileRecords.h"
#include "ui/toolkit/CaptionDialog.h"

class UserContext;

namespace Orvane {

class OpenFileDbClickDialog : public CaptionDialog {
public:
    static constexpr const wchar_t* kClassName = L"OpenFileDbClickDialog";
    static constexpr const wchar_t* kSkinFile = L"OpenFileDbClick.xml";
    // Modal results.
    enum : int { kClosed = 0, kOpen = 1, kSave = 2 };

    // openable: isOpenableExt of the file's name.
    OpenFileDbClickDialog(UserContext* context, const UIFileNode& node, bool openable);

    // Creates the window owned by owner, centres it and runs it: kClosed, kOpen or kSave
    // (kClosed too when the window could not be made).
    int showModal(HWND owner);

    void InitWindow() override;
    void Notify(DuiLib::TNotifyUI& msg) override;

protected:
    LPCTSTR GetWindowClassName() const override { return kClassName; }
    DuiLib::CDuiString GetSkinFile() override { return kSkinFile; }

private:
    std::wstring iconOf() const;

    UserContext* m_context;
    UIFileNode m_node;
    bool m_openable;
};

}  // namespace Orvane
