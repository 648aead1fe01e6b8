// OrvaneStart.exe /createTask | /cancelTask: the auto-start helper the settings window
// starts. It writes (or removes) the user's autostart entry "orvane-desk.desktop" in the
// desktop's standard autostart folder ($XDG_CONFIG_HOME/autostart, else
// $HOME/.config/autostart), which starts Orvane Desk with "autostart" at log-in.
// Exit codes: 0 done (also removing an entry that is not there), 1 failed, 2 usage.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kEntryName = "orvane-desk.desktop";

bool autostartFolder(fs::path& folder) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') {
        folder = fs::path(config) / "autostart";
        return true;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return false;
    folder = fs::path(home) / ".config" / "autostart";
    return true;
}

// Exec lines quote arguments with double quotes, escaping '"', '`', '$' and '\'.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char ch : text) {
        if (ch == '"' || ch == '`' || ch == '$' || ch == '\\') out += '\\';
        out += ch;
    }
    return out + "\"";
}

int createEntry(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    const fs::path entry = folder / kEntryName;
    const fs::path partial = folder / (std::string(kEntryName) + ".partial");
    {
        std::ofstream out(partial, std::ios::trunc);
        out << "[Desktop Entry]\nType=Application\nName=Orvane Desk\n"
            << "Exec=" << quoted(ORVANE_DESK_PROGRAM) << " autostart\n"
            << "X-GNOME-Autostart-enabled=true\n";
        if (!out.flush()) return 1;
    }
    fs::rename(partial, entry, error);
    if (error) {
        fs::remove(partial, error);
        return 1;
    }
    return 0;
}

int cancelEntry(const fs::path& folder) {
    std::error_code error;
    fs::remove(folder / kEntryName, error);
    return error ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string verb = argc == 2 ? argv[1] : "";
    if (verb != "/createTask" && verb != "/cancelTask") {
        std::cerr << "usage: OrvaneStart.exe /createTask | /cancelTask\n";
        return 2;
    }
    fs::path folder;
    if (!autostartFolder(folder)) {
        std::cerr << "OrvaneStart.exe: no home folder for the autostart entry\n";
        return 1;
    }
    const int result = verb == "/createTask" ? createEntry(folder) : cancelEntry(folder);
    if (result != 0) std::cerr << "OrvaneStart.exe: cannot change " << (folder / kEntryName) << "\n";
    return result;
}
