#pragma once
// ChildLayoutEx: a child layout whose content skin ("xmlfile") is built through the
// program's control factory, so the custom controls of the content are made too. A content
// that fails to build leaves the layout empty.
#include "platform/duilib/UIChildLayout.h"
#include "platform/duilib/UIDlgBuilder.h"

namespace Orvane {

class ChildLayoutEx : public DuiLib::CChildLayoutUI {
public:
    ChildLayoutEx();
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void Init() override;

    const DuiLib::CDuiString& childXml() const { return m_childXml; }

private:
    DuiLib::IDialogBuilderCallback* m_callback;
    DuiLib::CDuiString m_childXml;
};

}  // namespace Orvane
