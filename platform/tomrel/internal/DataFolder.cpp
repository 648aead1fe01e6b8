/*
 * Joins the local application data path and a fixed folder name, adding the backslash between them
 * when needed.
 */
#include "platform/tomrel/internal/DataFolder.h"

#include "foundation/PathUtil.h"

namespace tomrel {

std::wstring dataFolder() {
    std::wstring base = getLocalAppDataPath();
    if (base.empty()) {
        return base;
    }
    if (base.back() != L'\\') {
        base += L'\\';
    }
    return base + L"Orvane_Desk";
}

}  // namespace tomrel
