// Fuzz target for the skin builder: any bytes as a skin, built with a manager and into a
// parent, must neither crash nor leak. Link it with -fsanitize=fuzzer to fuzz; CTest
// replays the corpus through SkinXmlReplay.cpp.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/duilib/UIDlgBuilder.h"
#include "platform/duilib/UIManager.h"
#include "platform/duilib/UIVerticalLayout.h"
#include "platform/win32/Unicode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::wstring skin = win32::fromUtf8(std::string(reinterpret_cast<const char*>(data), size));
    // Text that does not start with "<" would name a file.
    if (skin.empty() || skin[0] != L'<') skin.insert(0, 1, L'<');
    DuiLib::CPaintManagerUI manager;
    {
        DuiLib::CDialogBuilder builder;
        manager.AttachDialog(builder.Create(skin.c_str(), nullptr, nullptr, &manager));
    }
    DuiLib::CVerticalLayoutUI parent;
    DuiLib::CDialogBuilder builder;
    builder.Create(skin.c_str(), nullptr, nullptr, nullptr, &parent);
    manager.UpdateLayout();
    manager.Paint();
    return 0;
}
