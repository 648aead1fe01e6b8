#include "platform/duilib/UINotifyPump.h"

#include "platform/duilib/UIControl.h"

namespace DuiLib {

const DUI_MSGMAP* CNotifyPump::_GetBaseMessageMap() { return nullptr; }

const DUI_MSGMAP_ENTRY CNotifyPump::_messageEntries[] = {{L"", L"", DuiSig_end, nullptr}};

const DUI_MSGMAP CNotifyPump::messageMap = {&CNotifyPump::_GetBaseMessageMap, &CNotifyPump::_messageEntries[0]};

const DUI_MSGMAP* CNotifyPump::GetMessageMap() const { return &CNotifyPump::messageMap; }

bool CNotifyPump::AddVirtualWnd(const CDuiString& name, CNotifyPump* pump) {
    if (pump == nullptr || m_virtualWnds.count(name.str()) != 0) return false;
    m_virtualWnds[name.str()] = pump;
    return true;
}

bool CNotifyPump::RemoveVirtualWnd(const CDuiString& name) { return m_virtualWnds.erase(name.str()) > 0; }

const DUI_MSGMAP_ENTRY* CNotifyPump::FindMessageEntry(const DUI_MSGMAP_ENTRY* entries, const TNotifyUI& msg) {
    const DUI_MSGMAP_ENTRY* anyControl = nullptr;
    const CDuiString senderName = msg.pSender != nullptr ? msg.pSender->GetName() : CDuiString();
    for (const DUI_MSGMAP_ENTRY* entry = entries; entry->nSig != DuiSig_end; ++entry) {
        if (msg.sType != entry->sMsgType) continue;
        if (entry->sCtrlName != nullptr && *entry->sCtrlName != 0) {
            if (senderName == entry->sCtrlName) return entry;
        } else if (anyControl == nullptr) {
            anyControl = entry;
        }
    }
    return anyControl;
}

bool CNotifyPump::LoopDispatch(TNotifyUI& msg) {
    for (const DUI_MSGMAP* map = GetMessageMap(); map != nullptr;
         map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
        const DUI_MSGMAP_ENTRY* entry = FindMessageEntry(map->lpEntries, msg);
        if (entry == nullptr || entry->pfn == nullptr) continue;
        if (entry->nSig == DuiSig_vn) {
            (this->*(entry->pfn))(msg);
            return true;
        }
    }
    return false;
}

bool CNotifyPump::NotifyPump(TNotifyUI& msg) {
    if (!msg.sVirtualWnd.IsEmpty()) {
        auto it = m_virtualWnds.find(msg.sVirtualWnd.str());
        if (it != m_virtualWnds.end() && it->second != nullptr) return it->second->LoopDispatch(msg);
    }
    return LoopDispatch(msg);
}

}  // namespace DuiLib
