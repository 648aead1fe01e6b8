#include "platform/duilib/UIControlFactory.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/duilib/UIButton.h"
#include "platform/duilib/UICheckBox.h"
#include "platform/duilib/UIChildLayout.h"
#include "platform/duilib/UICombo.h"
#include "platform/duilib/UIDateTime.h"
#include "platform/duilib/UIEdit.h"
#include "platform/duilib/UIHorizontalLayout.h"
#include "platform/duilib/UIList.h"
#include "platform/duilib/UIListContainerElement.h"
#include "platform/duilib/UIMenu.h"
#include "platform/duilib/UINotifyIcon.h"
#include "platform/duilib/UIOption.h"
#include "platform/duilib/UIProgress.h"
#include "platform/duilib/UIRichEdit.h"
#include "platform/duilib/UITabLayout.h"
#include "platform/duilib/UIText.h"
#include "platform/duilib/UITileLayout.h"
#include "platform/duilib/UITreeView.h"
#include "platform/duilib/UIVerticalLayout.h"

namespace DuiLib {

namespace {

template <typename T>
CControlFactory::Creator make() {
    return [] { return static_cast<CControlUI*>(new T()); };
}

struct Registry {
    std::mutex mutex;
    std::map<std::wstring, CControlFactory::Creator> creators{
        {L"Control", make<CControlUI>()},
        {L"Container", make<CContainerUI>()},
        {L"VerticalLayout", make<CVerticalLayoutUI>()},
        {L"HorizontalLayout", make<CHorizontalLayoutUI>()},
        {L"TabLayout", make<CTabLayoutUI>()},
        {L"TileLayout", make<CTileLayoutUI>()},
        {L"ChildLayout", make<CChildLayoutUI>()},
        {L"Label", make<CLabelUI>()},
        {L"Text", make<CTextUI>()},
        {L"Button", make<CButtonUI>()},
        {L"Option", make<COptionUI>()},
        {L"CheckBox", make<CCheckBoxUI>()},
        {L"Edit", make<CEditUI>()},
        {L"RichEdit", make<CRichEditUI>()},
        {L"Combo", make<CComboUI>()},
        {L"Progress", make<CProgressUI>()},
        {L"List", make<CListUI>()},
        {L"ListHeader", make<CListHeaderUI>()},
        {L"ListHeaderItem", make<CListHeaderItemUI>()},
        {L"ListContainerElement", make<CListContainerElementUI>()},
        {L"TreeView", make<CTreeViewUI>()},
        {L"TreeNode", make<CTreeNodeUI>()},
        {L"Menu", make<CMenuUI>()},
        {L"MenuItem", make<CMenuItemUI>()},
        {L"MenuElement", make<CMenuItemUI>()},
        {L"ScrollBar", make<CScrollBarUI>()},
        {L"DateTime", make<CDateTimeUI>()},
        {L"NotifyIcon", make<CNotifyIconUI>()},
    };
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

void CControlFactory::RegisterControl(LPCTSTR className, Creator creator) {
    if (className == nullptr) return;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.creators[className] = std::move(creator);
}

CControlUI* CControlFactory::CreateControl(LPCTSTR className) {
    if (className == nullptr) return nullptr;
    Creator creator;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.creators.find(className);
        if (it == r.creators.end()) return nullptr;
        creator = it->second;
    }
    return creator();
}

}  // namespace DuiLib
