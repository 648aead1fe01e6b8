#pragma once
// CDialogBuilder: builds a control tree from skin XML (pugixml). A skin is a file name
// below the manager's resource path (a Windows path, read through the Win32 file calls)
// or XML text starting with "<". A root element "Window" carries the window's settings
// (size, caption, fonts, default attributes) and its child elements are the controls;
// any other root element is itself the one control. Classes the callback creates come
// first, then the kit's own (CControlFactory); an element nobody knows is skipped with
// its children. Not thread-safe; use one builder per build.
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

    // The first top-level control (owned by the caller, or by parent when one is given:
    // every top-level control is then added to it); null when the skin cannot be read or
    // parsed (GetLastErrorMessage says why) or holds no control.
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

    std::unique_ptr<pugi::xml_document> m_xml;
    IDialogBuilderCallback* m_pCallback = nullptr;
    CDuiString m_sError;
    int m_depth = 0;
};

}  // namespace DuiLib
