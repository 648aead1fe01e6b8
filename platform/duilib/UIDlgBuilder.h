#pragma once
// CDialogBuilder: builds a control tree from skin XML (pugixml). A skin is a file name
// below the manager's resource path (a Windows path, read through the Win32 file calls)
// or XML text starting with "<". A root element "Window" carries the window's settings
// (size, caption, fonts, default attributes) and its child elements are the controls;
// any other root element is itself the one control. Classes the callback creates come
// first, then the kit's own (CControlFactory); an element nobody knows is skipped with
// its children. A build makes at most kMaxControls controls, counting each file an
// Include loads as one (a self-including skin with a count would multiply without end);
// past that it stops with an error message. Not thread-safe; use one builder per build.
#include <memory>

#include "platform/duilib/UIControl.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace DuiLib {

class CPaintManagerUI;

class IDialogBuilderCallback {
public:
    virtual ~IDialogBuilderCallback() = default;
    virtual CControlUI* CreateControl(LPCTSTR className) = 0;
    // Asked for every built control once its attributes are set, so a program can put
    // its language's texts in; true when the control is ready.
    virtual bool InitLanguage(CControlUI* control) {
        (void)control;
        return true;
    }
};

class CDialogBuilder {
public:
    CDialogBuilder();
    ~CDialogBuilder();

    static constexpr int kMaxControls = 10000;

    // The first top-level control (owned by the caller, or by parent when one is given:
    // every top-level control is then added to it; without a parent the others are
    // deleted, as nobody could own them); null when the skin cannot be read or parsed
    // (GetLastErrorMessage says why) or holds no control.
    CControlUI* Create(STRINGorID xml, LPCTSTR type = nullptr, IDialogBuilderCallback* callback = nullptr,
                       CPaintManagerUI* manager = nullptr, CControlUI* parent = nullptr);
    // Builds again from the skin loaded by the last Create.
    CControlUI* Create(IDialogBuilderCallback* callback = nullptr, CPaintManagerUI* manager = nullptr,
                       CControlUI* parent = nullptr);

    const CDuiString& GetLastErrorMessage() const { return m_sError; }

private:
    bool Load(STRINGorID xml);
    void ApplyWindowSettings(const pugi::xml_node& window, CPaintManagerUI* manager);
    CControlUI* ParseChildren(const pugi::xml_node& node, CControlUI* parent, CPaintManagerUI* manager);
    CControlUI* ParseElement(const pugi::xml_node& node, CControlUI* parent, CPaintManagerUI* manager);
    CControlUI* ParseInclude(const pugi::xml_node& node, CControlUI* parent, CPaintManagerUI* manager);
    CControlUI* NewControl(LPCTSTR className);
    // Takes one unit of the build's budget; false, with the error set, once it is spent.
    bool TakeFromBudget();
    // Deletes a further top-level control when there is no parent to own it.
    static void KeepFirstOnly(CControlUI* first, CControlUI* control, CControlUI* parent);

    std::unique_ptr<pugi::xml_document> m_xml;
    IDialogBuilderCallback* m_pCallback = nullptr;
    CDuiString m_sError;
    int m_depth = 0;
    int m_made = 0;             // what this build has made so far
    int* m_budget = &m_made;    // the count of the outermost builder of this build
};

}  // namespace DuiLib
