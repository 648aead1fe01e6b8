/*
 * Remembers the skin file named by the "xmlfile" attribute and, at Init, builds it with the
 * program's control factory and adds the result as a child.
 */
#include "ui/toolkit/ChildLayoutEx.h"

#include <cwchar>

#include "platform/duilib/UIDlgBuilder.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"

namespace Orvane {

ChildLayoutEx::ChildLayoutEx() : m_callback(DialogBuilderCallbackImpl::getInstance()) {}

void ChildLayoutEx::SetAttribute(LPCTSTR name, LPCTSTR value) {
    if (name != nullptr && std::wcscmp(name, L"xmlfile") == 0) m_childXml = value;
    DuiLib::CChildLayoutUI::SetAttribute(name, value);
}

void ChildLayoutEx::Init() {
    if (m_childXml.IsEmpty()) return;
    DuiLib::CDialogBuilder builder;
    DuiLib::CControlUI* content =
        builder.Create(DuiLib::STRINGorID(m_childXml.GetData()), nullptr, m_callback, m_pManager, nullptr);
    if (content != nullptr) {
        Add(content);
    } else {
        RemoveAll();
    }
    // Names CContainerUI directly, so CChildLayoutUI::Init does not run and build the same content
    // again.
    DuiLib::CContainerUI::Init();
}

}  // namespace Orvane
