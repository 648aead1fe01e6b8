/*
 * Fills a container from a second skin file: SetAttribute stores the file name, and Init builds
 * the controls and adds their root as a child.
 */
#include "platform/duilib/UIChildLayout.h"

#include <cwchar>

#include "platform/duilib/UIDlgBuilder.h"
#include "platform/duilib/UIManager.h"

namespace DuiLib {

LPVOID CChildLayoutUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"ChildLayout") == 0) return this;
    return CContainerUI::GetInterface(name);
}

void CChildLayoutUI::Init() {
    // The flag is set before building, so a repeated Init does not add the content twice, nor
    // retry a failed build.
    if (!m_bBuilt && !m_pstrXMLFile.IsEmpty()) {
        m_bBuilt = true;
        CDialogBuilder builder;
        CControlUI* content = builder.Create(m_pstrXMLFile.GetData(), nullptr, nullptr, m_pManager, this);
        if (content != nullptr) Add(content);
    }
    CContainerUI::Init();
}

void CChildLayoutUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    if (name != nullptr && std::wcscmp(name, L"xmlfile") == 0) {
        RememberAttribute(name, value);
        SetChildLayoutXML(value);
        return;
    }
    CContainerUI::SetAttribute(name, value);
}

}  // namespace DuiLib
