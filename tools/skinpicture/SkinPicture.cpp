/*
 * Turns a skin XML file into a PNG by building its window, taking the window's picture and saving
 * it. run parses the arguments into a Request, writeSkinPicture answers it with a Result, and run
 * prints that and picks the exit code: 0 written, 1 failed, 2 usage. The instance path and the
 * drive table are set process-wide, so a call's settings outlast it.
 */
#include "tools/skinpicture/SkinPicture.h"

#include <cstdio>
#include <filesystem>

#include "platform/duilib/UITestDriver.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/Unicode.h"

namespace skinpicture {

namespace {

// A spare drive for a skin outside every mapped drive; it stands for the host's root, so
// the skin's "..\" references reach the neighbouring folders.
constexpr wchar_t kSkinDrive = L'S';

// The spare drive is set only when no mapped drive covers the folder. With it, /tmp/skins becomes
// S:\tmp\skins\.
std::wstring windowsFolderOf(const std::filesystem::path& folder) {
    std::wstring windowsFolder;
    if (!win32::toWindowsPath(folder.string(), windowsFolder)) {
        win32::DriveInfo drive;
        drive.letter = kSkinDrive;
        drive.hostRoot = "/";
        win32::DriveTable::instance().set(drive);
        win32::toWindowsPath(folder.string(), windowsFolder);
    }
    // A drive's root already ends in a backslash, so one is added only where it is missing.
    if (windowsFolder.empty() || windowsFolder.back() != L'\\') windowsFolder += L'\\';
    return windowsFolder;
}

}  // namespace

Result writeSkinPicture(const Request& request) {
    Result result;
    std::error_code error;
    // Made absolute because a bare "skin.xml" has an empty parent path, and the folder below is
    // taken from it.
    const std::filesystem::path skin = std::filesystem::absolute(request.skinFile, error);
    if (error || !std::filesystem::is_regular_file(skin, error)) {
        result.error = "no skin file at " + request.skinFile;
        return result;
    }
    const std::wstring folder = windowsFolderOf(skin.parent_path());
    // Has to come before the build, which is given only the skin's file name.
    DuiLib::CPaintManagerUI::SetInstancePath(folder.c_str());
    DuiLib::CUITestDriver driver;
    auto window = driver.BuildWindow(win32::fromUtf8(skin.filename().string()), L"SkinPictureWindow");
    if (window == nullptr) {
        result.error = "the skin does not build a window: " + request.skinFile;
        return result;
    }
    driver.Pump();
    const HWND hwnd = window->GetHWND();
    std::unique_ptr<DuiLib::CRasterCanvas> picture = DuiLib::CUITestDriver::Picture(hwnd);
    // Picture and tree are both taken while the window still exists. A missing picture is reported
    // only after the window is destroyed, so that failure leaves no window behind.
    if (request.dumpTree) result.tree = win32::toUtf8(DuiLib::CUITestDriver::DumpWindow(hwnd).str());
    ::DestroyWindow(hwnd);
    driver.Pump();
    if (picture == nullptr || !picture->WritePng(request.pictureFile)) {
        result.error = "cannot write the picture " + request.pictureFile;
        return result;
    }
    result.width = picture->Width();
    result.height = picture->Height();
    result.ok = true;
    return result;
}

int run(int argc, char** argv) {
    Request request;
    // Counts the paths seen; 3 means too many and stays 3. "a.xml --tree b.png" ends at 2 and
    // runs, while one path or three give the usage text.
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--tree") {
            request.dumpTree = true;
        } else if (positional == 0) {
            request.skinFile = argument;
            ++positional;
        } else if (positional == 1) {
            request.pictureFile = argument;
            ++positional;
        } else {
            positional = 3;
        }
    }
    if (positional != 2) {
        std::fprintf(stderr, "usage: orvane-skin-picture skin.xml picture.png [--tree]\n");
        return 2;
    }
    const Result result = writeSkinPicture(request);
    if (!result.ok) {
        std::fprintf(stderr, "orvane-skin-picture: %s\n", result.error.c_str());
        return 1;
    }
    if (request.dumpTree) std::fputs(result.tree.c_str(), stdout);
    std::printf("%s: %d x %d\n", request.pictureFile.c_str(), result.width, result.height);
    return 0;
}

}  // namespace skinpicture
