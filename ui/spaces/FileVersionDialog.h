#pragma once
// FileVersionDialog: the modal window that lists the versions of one cloud file, newest
// first, and lets the user download a version into a chosen folder or delete an older one
// (the buttons follow the user's rights on the file). A version's row goes only once the
// cloud has deleted it. Interface thread only; the object outlives its window.
#include <cstdint>

#include "foundation/FileRecords.h"
#include "platform/tomrel/TomrelRecords.h"
#include "ui/toolkit/CaptionDialog.h"

class UserContext;

namespace DuiLib {
class CListUI;
}

namespace Orvane {

class FileVersionListContainerElement;

class FileVersionDialog : public CaptionDialog {
public:
    static constexpr const wchar_t* kClassName = L"FileVersionDialog";
    static constexpr const wchar_t* kSkinFile = L"fileVersion.xml";
    static constexpr const wchar_t* kRowSkinFile = L"fileVersionListItem.xml";

    // context: the space's context the dialog deletes through; node: the file and the
    // context it was listed in; userId: the signed-in user's id (the rights are theirs).
    FileVersionDialog(UserContext* context, const UIFileNode& node, int64_t userId);

    // Creates the window owned by owner, centres it and runs it; 1 when closed by a close
    // button.
    int showModal(HWND owner);

    void InitWindow() override;
    void Notify(DuiLib::TNotifyUI& msg) override;

    bool isOtherSpace() const { return m_otherSpace; }
    int rights() const { return m_rights; }
    int versionCount() const { return m_versionCount; }

protected:
    LPCTSTR GetWindowClassName() const override { return kClassName; }
    DuiLib::CDuiString GetSkinFile() override { return kSkinFile; }
    void OnFinalMessage(HWND hwnd) override;

private:
    void addRow(const VersionRecord& version, int number);
    void downloadVersion(FileVersionListContainerElement* row);
    void deleteVersion(FileVersionListContainerElement* row);

    UserContext* m_context;
    UIFileNode m_node;
    int64_t m_userId;
    bool m_otherSpace = true;
    PathRecord m_path;
    int m_rights = 0;
    int m_versionCount = 0;
    bool m_chooserOpen = false;
    DuiLib::CListUI* m_list = nullptr;
};

}  // namespace Orvane
