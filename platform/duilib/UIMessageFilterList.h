#pragma once
// IMessageFilterUI, and CMessageFilterList: a window's message filters in the order they
// were added. Adding, removing and asking whether one is still there take constant time,
// so the thousands of rows of a long list, each with a filter of its own (their rename
// boxes), come and go without a walk over all the others.
#include <list>
#include <unordered_map>

#include "platform/duilib/UIDefine.h"

namespace DuiLib {

class IMessageFilterUI {
public:
    virtual ~IMessageFilterUI() = default;
    virtual LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) = 0;
};

class CMessageFilterList {
public:
    // False for null or a filter already there.
    bool Add(IMessageFilterUI* filter);
    // False when the filter is not there.
    bool Remove(IMessageFilterUI* filter);
    bool Contains(IMessageFilterUI* filter) const { return m_where.count(filter) != 0; }
    // Asks the filters in turn until one handles the message. A filter may remove filters
    // (itself too) while it runs; one no longer there is not asked.
    bool Ask(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) const;

private:
    std::list<IMessageFilterUI*> m_order;
    std::unordered_map<IMessageFilterUI*, std::list<IMessageFilterUI*>::iterator> m_where;
};

}  // namespace DuiLib
