#pragma once
// The kit's own control classes by skin class name ("Button", "VerticalLayout", ...).
// More kinds (lists, trees, menus) register here without touching the builder.
// Registration happens at start-up; lookups are thread-safe.
#include <functional>

#include "platform/duilib/UIControl.h"

namespace DuiLib {

class CControlFactory {
public:
    typedef std::function<CControlUI*()> Creator;
    // Replaces an earlier creator of the same name. Names are compared exactly.
    static void RegisterControl(LPCTSTR className, Creator creator);
    // A new control of that class, or null when the name is not known.
    static CControlUI* CreateControl(LPCTSTR className);
};

}  // namespace DuiLib
