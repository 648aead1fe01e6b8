// orvane-office-host: a simulated office program that loads the registered add-ins.
//   orvane-office-host word|excel|powerpoint [--document WINDOWS-PATH [--unsaved]]
//       [--press N] [--ui-language N] [--folder-answer CONTROL] [--cancel]
//       [--pictures HOST-FOLDER] [--work HOST-FOLDER]
//   orvane-office-host register|unregister LIBRARY [COMMAND-LINE]   (DllInstall; "user":
//       per-user classes)
// Exit codes: 0 done, 1 no add-in registered, 2 a failure, 3 usage.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "foundation/StrUtil.h"
#include "tools/officehost/OfficeHost.h"

// The add-in paints with pango: its font cache lives as long as the process and
// fontconfig's own threads are not instrumented. The kit tells the sanitizers of its own
// programs the same; the host has no kit of its own, so it says it here.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_suppressions() { return "called_from_lib:libfontconfig.so.1\n"; }
#endif

namespace {

int usage() {
    std::cerr << "usage: orvane-office-host word|excel|powerpoint [--document PATH [--unsaved]] [--press N]\n"
                 "       [--ui-language N] [--folder-answer CONTROL] [--cancel] [--pictures DIR] [--work DIR]\n"
                 "       orvane-office-host register|unregister LIBRARY [user]\n";
    return 3;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string verb = argv[1];
    if (verb == "register" || verb == "unregister") {
        if (argc < 3 || argc > 4) return usage();
        return officehost::installServer(argv[2], verb == "register", argc == 4 ? utf8ToWide(argv[3]) : L"",
                                         std::cout, std::cerr);
    }
    officehost::HostOptions options;
    options.program = utf8ToWide(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--unsaved") options.unsaved = true;
        else if (arg == "--cancel") options.cancelUpload = true;
        else if (!hasValue) return usage();
        else if (arg == "--document") options.document = utf8ToWide(argv[++i]);
        else if (arg == "--press") options.presses = std::atoi(argv[++i]);
        else if (arg == "--ui-language") options.uiLanguage = std::atoi(argv[++i]);
        else if (arg == "--folder-answer") options.folderAnswer = utf8ToWide(argv[++i]);
        else if (arg == "--pictures") options.pictures = argv[++i];
        else if (arg == "--work") options.work = argv[++i];
        else return usage();
    }
    if (!options.pictures.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options.pictures, error);
        if (error) {
            std::cerr << "cannot make the pictures folder " << options.pictures << ": " << error.message() << "\n";
            return 2;
        }
    }
    if (options.work.empty()) {
        std::error_code error;
        std::filesystem::path work = std::filesystem::temp_directory_path(error) /
                                     ("orvane-office-host-" + std::to_string(std::rand()));
        std::filesystem::create_directories(work, error);
        options.work = work.string();
    }
    return officehost::runHost(options, std::cout, std::cerr);
}
