#pragma once
// The modal dialog that chooses what the whole-machine backup covers: a tree of the
// computer's fixed NTFS drives and their folders with check boxes, and, in the two-page
// wizard of a first backup, the remote root folder in my files (a new one with a unique
// name, or an existing backup folder). Finishing hands the include and exclude lists
// ("C:", "C:\dir") and the root name to the engine. Nodes are listed lazily: the root and
// drives first, deeper folders when expanded, and the ancestors of the stored selection in
// advance. Interface thread only.
#include <list>
#include <set>
#include <string>
#include <vector>

#include "ui/transfers/BackupDialogs.h"
#include "ui/toolkit/BackupTreeNode.h"

class UserContext;

namespace DuiLib {
class CTreeViewUI;
class CListUI;
class COptionUI;
}

namespace Orvane {

class FullBackUpTreeDialog : public BackupDialogWindow {
public:
    static constexpr const wchar_t* kClassName = L"StartFullBackUpDialog";
    // Posted with a node in wParam: expand it from the preloaded records.
    static constexpr UINT kExpandNodeMessage = WM_USER + 110;

    FullBackUpTreeDialog(UserContext* ctx, HWND parent, bool singlePage);
    ~FullBackUpTreeDialog() override;

    void InitWindow() override;
    void Notify(DuiLib::TNotifyUI& msg) override;

    BackupTreeNode* rootNode() const { return root_; }
    const std::wstring& defaultRootName() const { return defaultRootName_; }
    const std::vector<BackupTreeNodeData>& preloadRecords() const { return preload_; }
    // Every node of the tree, in list order.
    std::vector<BackupTreeNode*> nodes() const;

protected:
    LPCTSTR GetWindowClassName() const override { return kClassName; }
    DuiLib::CDuiString GetSkinFile() override { return L"FullBackUpTree.xml"; }
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    bool findControls();
    bool isSelectable(const std::wstring& path) const;
    void preloadPath(int level, const std::wstring& path);
    BackupTreeNode* addTreeNode(const BackupTreeNodeData& record, BackupTreeNode* parent, bool isRoot,
                                bool parentChecked, bool fromPreload);
    bool initialCheck(const BackupTreeNodeData& record, bool selectable, bool parentChecked, bool fromPreload) const;
    void expandFromDisk(BackupTreeNode* node, bool parentChecked);
    void expandFromPreload(BackupTreeNode* node, bool parentChecked);
    void itemDoubleClick(BackupTreeNode* node, WPARAM wParam);
    void expandClick(DuiLib::TNotifyUI& msg);
    void checkClick(DuiLib::TNotifyUI& msg);
    void showFirstPage();
    void showSecondPage();
    void createClick();
    void existClick();
    void fillRemoteList();
    void finishClick();
    bool chosenRootName(std::wstring& name);
    bool childParentChecked(BackupTreeNode* node) const;
    bool isNodeInTree(const void* node) const;

    UserContext* ctx_;
    HWND parent_;
    bool singlePage_;
    int language_ = -1;
    std::set<std::wstring> include_;
    std::set<std::wstring> exclude_;
    std::vector<BackupTreeNodeData> preload_;
    std::wstring defaultRootName_;
    std::set<std::wstring> existingNames_;
    BackupTreeNode* root_ = nullptr;
    int selectedRemote_ = -1;

    DuiLib::CControlUI* finish_ = nullptr;
    DuiLib::CControlUI* previous_ = nullptr;
    DuiLib::CControlUI* next_ = nullptr;
    DuiLib::CControlUI* intro_ = nullptr;
    DuiLib::CControlUI* firstPage_ = nullptr;
    DuiLib::CControlUI* secondPage_ = nullptr;
    DuiLib::CTreeViewUI* tree_ = nullptr;
    DuiLib::CControlUI* selectArea_ = nullptr;
    DuiLib::COptionUI* create_ = nullptr;
    DuiLib::COptionUI* exist_ = nullptr;
    DuiLib::CControlUI* remotePath_ = nullptr;
    DuiLib::CListUI* remoteList_ = nullptr;
};

}  // namespace Orvane
