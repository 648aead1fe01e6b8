#pragma once
// CommonFileDialog::Impl: the folder picker's window. It shows the data source's rows in a
// tree, loads a row's children when it is expanded (listed behind the loading frame on its
// thread, inserted here), creates and names folders in place, shows the buttons the data
// source allows for the clicked row and hands the selected rows to the callback on OK,
// copy or move. Interface thread only, except listChildren behind the loading frame.
#include <map>
#include <memory>
#include <string>

#include "platform/duilib/UITreeView.h"
#include "platform/duilib/WindowImplBase.h"
#include "ui/toolkit/EditHint.h"
#include "ui/toolkit/CommonFileDialog.h"

namespace Orvane {

class CommonFileDialogTreeNode;

class CommonFileDialog::Impl : public DuiLib::WindowImplBase {
public:
    static constexpr UINT kExpandMessage = WM_USER + 10;
    static constexpr UINT_PTR kNoticeTimer = 2;
    static constexpr UINT_PTR kAutoExpandTimer = 3;
    static constexpr UINT kAutoExpandMs = 1000;
    static constexpr DWORD kStyle = 0x96C80000;

    Impl(const std::wstring& skinFolder, HWND parent, const std::wstring& okText, const std::wstring& className,
         const std::wstring& caption, const std::wstring& title, const std::wstring& titleTooltip,
         const CommonFileDialogItemPtr& root);
    ~Impl() override;

    void setFlags(int flags) { m_flags = flags; }
    int flags() const { return m_flags; }
    void setNotify(ICommonFileDialogNotify* notify);
    // self: the front's reference, kept by a modeless window until it is destroyed.
    void show(const Callback& callback, const std::shared_ptr<Impl>& self);
    int showModal(const Callback& callback, int buttonMode);
    int result() const { return m_result; }
    int operation() const { return m_operation; }

    DuiLib::CTreeViewUI* tree() const { return m_tree; }
    HWND hintWindow() const { return m_hint ? m_hint->window() : nullptr; }

    DUI_DECLARE_MESSAGE_MAP()

protected:
    LPCTSTR GetWindowClassName() const override { return m_className.c_str(); }
    DuiLib::CDuiString GetSkinFolder() override { return m_skinFolder.c_str(); }
    DuiLib::CDuiString GetSkinFile() override { return L"CommonFileDialogFrame.xml"; }
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND hwnd) override;
    void InitWindow() override;
    void OnClick(DuiLib::TNotifyUI& msg) override;
    void Notify(DuiLib::TNotifyUI& msg) override;
    LRESULT OnNcHitTest(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;
    DuiLib::CControlUI* CreateControl(LPCTSTR className) override;
    bool InitLanguage(DuiLib::CControlUI*) override { return true; }

private:
    bool createWindow(const Callback& callback);
    void applyTexts();
    void applyButtonMode(int mode);
    DuiLib::CControlUI* find(LPCTSTR name);
    void setVisible(LPCTSTR name, bool visible);

    // Insertion: under parent (null = top level), at its front when atFront.
    bool insertRow(const CommonFileDialogItemPtr& row, CommonFileDialogTreeNode* parent, bool atFront = false);
    void insertRows(const CommonFileDialogItemList& rows, CommonFileDialogTreeNode* parent);
    CommonFileDialogTreeNode* nodeOf(DuiLib::CControlUI* control) const;
    CommonFileDialogTreeNode* nodeUp(DuiLib::CControlUI* control, int levels) const;
    CommonFileDialogTreeNode* findNode(const st_CommonFileDialogItem* row) const;
    void collapse(CommonFileDialogTreeNode* node);
    void expandBehindLoadingFrame(CommonFileDialogTreeNode* node);
    void expandDirectly(CommonFileDialogTreeNode* node);
    void updateCreateButton(CommonFileDialogTreeNode* node);
    bool otherNodeSelected(CommonFileDialogTreeNode* node) const;
    void scheduleAutoExpand(CommonFileDialogTreeNode* node);
    void onAutoExpandTimer();

    void onItemDoubleClick(DuiLib::TNotifyUI& msg);
    void onItemClick(DuiLib::TNotifyUI& msg);
    void onKillFocus(DuiLib::TNotifyUI& msg);
    void onReturn(DuiLib::TNotifyUI& msg);
    void createFolder();
    void nameRow(CommonFileDialogTreeNode* node, DuiLib::CControlUI* edit);
    void removeNodeLater(CommonFileDialogTreeNode* node);
    bool confirm();
    void close(int result);
    void showFailure(const std::wstring& msgKey);

    std::wstring m_skinFolder;
    int m_flags = CommonFileDialog::kDefaultFlags;
    // Shared only with a listing still running behind a loading frame the user closed.
    std::shared_ptr<ICommonFileDialogNotify> m_notify;
    DuiLib::CTreeViewUI* m_tree = nullptr;
    CommonFileDialogItemList m_selection;
    std::shared_ptr<Impl> m_self;  // set while a modeless window lives
    Callback m_callback;
    int m_result = CommonFileDialog::kResultCancel;
    HWND m_parent;
    CommonFileDialogItemPtr m_root;
    std::wstring m_title, m_titleTooltip, m_okText, m_className, m_caption;
    int m_operation = CommonFileDialog::kOperationNone;
    std::unique_ptr<EditHint> m_hint;
    // Rows waiting for their auto-expansion, looked up again when the timer fires.
    std::vector<std::weak_ptr<st_CommonFileDialogItem>> m_autoExpand;
};

}  // namespace Orvane
