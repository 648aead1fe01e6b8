#include "platform/duilib/UIMessageFilterList.h"

#include <vector>

namespace DuiLib {

bool CMessageFilterList::Add(IMessageFilterUI* filter) {
    if (filter == nullptr || Contains(filter)) return false;
    m_where[filter] = m_order.insert(m_order.end(), filter);
    return true;
}

bool CMessageFilterList::Remove(IMessageFilterUI* filter) {
    const auto found = m_where.find(filter);
    if (found == m_where.end()) return false;
    m_order.erase(found->second);
    m_where.erase(found);
    return true;
}

bool CMessageFilterList::Ask(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) const {
    const std::vector<IMessageFilterUI*> filters(m_order.begin(), m_order.end());
    for (IMessageFilterUI* filter : filters) {
        if (!Contains(filter)) continue;
        bool handled = false;
        const LRESULT answer = filter->MessageHandler(msg, wParam, lParam, handled);
        if (handled) {
            result = answer;
            return true;
        }
    }
    return false;
}

}  // namespace DuiLib
