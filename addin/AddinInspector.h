#pragma once
// The add-in's inspection window: a hidden window through which the process that loaded
// the add-in looks at the add-in's windows as their user sees them (the control tree as
// text, a PNG picture) and presses their buttons, the way the desktop program answers its
// inspection verbs. The host finds it by its class and sends it kInspectMessageName with a
// request. Only the loading process can reach it (window handles are process-local).
#include "platform/win32/Window.h"

namespace Orvane {

constexpr const wchar_t kInspectorClassName[] = L"OrvaneAddinInspector";
constexpr const wchar_t kInspectMessageName[] = L"OrvaneAddinInspect";

struct AddinInspectRequest {
    enum Kind : int { Tree = 1, Picture = 2, Click = 3 };
    int kind = Tree;
    HWND window = nullptr;
    // Tree: the host path of the text file; Picture: of the PNG file; Click: the control's
    // name.
    const wchar_t* argument = nullptr;
    // 0 done; 1 no such window or control; 2 the file could not be written.
    int result = 1;
};

class AddinInspector {
public:
    // Makes the window on the calling thread once; later calls do nothing.
    static void ensureCreated();
    static void destroy();
};

}  // namespace Orvane
