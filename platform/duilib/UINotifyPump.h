#pragma once
// Message maps: a static table per window class that sends a notification to a member
// handler by notification type and, optionally, control name. A class's table chains to
// its base class's table; NotifyPump searches the most derived table first. Inside one
// table an entry naming the sender's control wins over an entry for any control; among
// equals the first entry wins. A table ends with an entry of empty texts and kind 0.
//
//   class MyWnd : public WindowImplBase { ... DUI_DECLARE_MESSAGE_MAP() };
//   DUI_BEGIN_MESSAGE_MAP(MyWnd, WindowImplBase)
//       DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, OnClick)
//       DUI_ON_MSGTYPE_CTRNAME(DUI_MSGTYPE_RETURN, L"edit_name", OnNameReturn)
//   DUI_END_MESSAGE_MAP()
#include <map>
#include <string>

#include "platform/duilib/UIDefine.h"

namespace DuiLib {

class CNotifyPump;
typedef void (CNotifyPump::*DUI_PMSG)(TNotifyUI& msg);

// Signature kinds of an entry.
enum DuiSig {
    DuiSig_end = 0,
    DuiSig_lwl = 1,  // LRESULT (WPARAM, LPARAM)
    DuiSig_vn = 2,   // void (TNotifyUI&)
};

struct DUI_MSGMAP_ENTRY {
    LPCTSTR sMsgType;
    LPCTSTR sCtrlName;
    UINT nSig;
    DUI_PMSG pfn;
};

struct DUI_MSGMAP {
    const DUI_MSGMAP* (*pfnGetBaseMap)();
    const DUI_MSGMAP_ENTRY* lpEntries;
};

class CNotifyPump {
public:
    virtual ~CNotifyPump() = default;
    // A named pump that gets the notifications whose sVirtualWnd names it.
    bool AddVirtualWnd(const CDuiString& name, CNotifyPump* pump);
    bool RemoveVirtualWnd(const CDuiString& name);
    // True when some entry (or a virtual window) took the notification.
    bool NotifyPump(TNotifyUI& msg);
    bool LoopDispatch(TNotifyUI& msg);

    // The entry that would take a notification of that type from that control, or null.
    static const DUI_MSGMAP_ENTRY* FindMessageEntry(const DUI_MSGMAP_ENTRY* entries, const TNotifyUI& msg);

protected:
    static const DUI_MSGMAP* _GetBaseMessageMap();
    static const DUI_MSGMAP messageMap;
    static const DUI_MSGMAP_ENTRY _messageEntries[];
    virtual const DUI_MSGMAP* GetMessageMap() const;

private:
    std::map<std::wstring, CNotifyPump*> m_virtualWnds;
};

}  // namespace DuiLib

#define DUI_DECLARE_MESSAGE_MAP()                                    \
private:                                                             \
    static const ::DuiLib::DUI_MSGMAP_ENTRY _messageEntries[];       \
                                                                     \
protected:                                                           \
    static const ::DuiLib::DUI_MSGMAP messageMap;                    \
    static const ::DuiLib::DUI_MSGMAP* _GetBaseMessageMap();         \
    const ::DuiLib::DUI_MSGMAP* GetMessageMap() const override;

#define DUI_BEGIN_MESSAGE_MAP(theClass, baseClass)                                                      \
    const ::DuiLib::DUI_MSGMAP* theClass::_GetBaseMessageMap() { return &baseClass::messageMap; }      \
    const ::DuiLib::DUI_MSGMAP* theClass::GetMessageMap() const { return &theClass::messageMap; }      \
    const ::DuiLib::DUI_MSGMAP theClass::messageMap = {&theClass::_GetBaseMessageMap,                   \
                                                       &theClass::_messageEntries[0]};                  \
    const ::DuiLib::DUI_MSGMAP_ENTRY theClass::_messageEntries[] = {

#define DUI_END_MESSAGE_MAP() {L"", L"", ::DuiLib::DuiSig_end, nullptr}};

#define DUI_ON_MSGTYPE(msgtype, memberFxn) \
    {msgtype, L"", ::DuiLib::DuiSig_vn, static_cast<::DuiLib::DUI_PMSG>(&memberFxn)},

#define DUI_ON_MSGTYPE_CTRNAME(msgtype, ctrname, memberFxn) \
    {msgtype, ctrname, ::DuiLib::DuiSig_vn, static_cast<::DuiLib::DUI_PMSG>(&memberFxn)},

#define DUI_ON_CLICK_CTRNAME(ctrname, memberFxn) DUI_ON_MSGTYPE_CTRNAME(DUI_MSGTYPE_CLICK, ctrname, memberFxn)
#define DUI_ON_SELECTCHANGED_CTRNAME(ctrname, memberFxn) \
    DUI_ON_MSGTYPE_CTRNAME(DUI_MSGTYPE_SELECTCHANGED, ctrname, memberFxn)
#define DUI_ON_KILLFOCUS_CTRNAME(ctrname, memberFxn) \
    DUI_ON_MSGTYPE_CTRNAME(DUI_MSGTYPE_KILLFOCUS, ctrname, memberFxn)
#define DUI_ON_MENU_CTRNAME(ctrname, memberFxn) DUI_ON_MSGTYPE_CTRNAME(DUI_MSGTYPE_MENU, ctrname, memberFxn)
#define DUI_ON_TIMER() DUI_ON_MSGTYPE(DUI_MSGTYPE_TIMER, OnTimer)
