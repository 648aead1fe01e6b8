#pragma once
// CTextUI: a label for longer, wrapping text; its markup may hold links "{a url}...{/a}",
// which GetLinkContent lists in order.
#include "platform/duilib/UILabel.h"

namespace DuiLib {

class CTextUI : public CLabelUI {
public:
    CTextUI();
    LPCTSTR GetClass() const override { return L"TextUI"; }
    LPVOID GetInterface(LPCTSTR name) override;
    UINT GetControlFlags() const override;

    // The link targets of the text's markup; null past the end.
    const CDuiString* GetLinkContent(int index);
    void SetText(LPCTSTR text) override;
    void DoEvent(TEventUI& event) override;

private:
    std::vector<CDuiString> m_links;
};

}  // namespace DuiLib
