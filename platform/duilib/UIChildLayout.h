#pragma once
// CChildLayoutUI: a container whose content is built from another skin file, named by
// the attribute "xmlfile", when the control is initialised.
#include "platform/duilib/UIContainer.h"

namespace DuiLib {

class CChildLayoutUI : public CContainerUI {
public:
    LPCTSTR GetClass() const override { return L"ChildLayoutUI"; }
    LPVOID GetInterface(LPCTSTR name) override;
    void Init() override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void SetChildLayoutXML(const CDuiString& file) { m_pstrXMLFile = file; }
    CDuiString GetChildLayoutXML() const { return m_pstrXMLFile; }

private:
    CDuiString m_pstrXMLFile;
    bool m_bBuilt = false;
};

}  // namespace DuiLib
