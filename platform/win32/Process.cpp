#include "platform/win32/Process.h"

#include <grp.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "platform/win32/LastError.h"
#include "platform/win32/Launcher.h"
#include "platform/win32/Unicode.h"

namespace {

std::mutex g_mutex;
bool g_commandLineSet = false;
std::wstring g_commandLine;
std::atomic<UINT> g_errorMode{0};
std::atomic<int> g_admin{-1};  // -1: not set

std::wstring commandLineOfProcess() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::wstring line;
    size_t start = 0;
    while (start < raw.size()) {
        size_t end = raw.find('\0', start);
        if (end == std::string::npos) end = raw.size();
        if (!line.empty()) line += L' ';
        line += win32::quoteArgument(win32::fromUtf8(raw.substr(start, end - start)));
        start = end + 1;
    }
    return line;
}

bool inAdminGroup() {
    if (::geteuid() == 0) return true;
    int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    count = ::getgroups(count, groups.data());
    for (const char* name : {"sudo", "wheel", "admin"}) {
        const group* entry = ::getgrnam(name);
        if (!entry) continue;
        for (int i = 0; i < count; ++i) {
            if (groups[static_cast<size_t>(i)] == entry->gr_gid) return true;
        }
    }
    return false;
}

}  // namespace

namespace win32 {

std::wstring quoteArgument(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (wchar_t ch : argument) {
        if (ch == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        quoted.append(ch == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += ch;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

std::wstring ownExecutablePath() {
    char path[4096];
    ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0) return std::wstring();
    return fromUtf8(std::string(path, static_cast<size_t>(length)));
}

void setCommandLine(const std::wstring& commandLine) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_commandLine = commandLine;
    g_commandLineSet = true;
}

void setUserIsAdmin(bool admin) { g_admin = admin ? 1 : 0; }
void resetUserIsAdmin() { g_admin = -1; }

}  // namespace win32

LPCWSTR GetCommandLineW() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_commandLineSet) {
        g_commandLine = commandLineOfProcess();
        g_commandLineSet = true;
    }
    return g_commandLine.c_str();
}

LPWSTR* CommandLineToArgvW(LPCWSTR commandLine, int* count) {
    if (!commandLine || !count) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<std::wstring> arguments = win32::splitCommandLine(commandLine);
    size_t chars = 0;
    for (const auto& argument : arguments) chars += argument.size() + 1;
    size_t pointers = (arguments.size() + 1) * sizeof(LPWSTR);
    auto* block = static_cast<BYTE*>(std::calloc(1, pointers + chars * sizeof(wchar_t)));
    if (!block) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto* argv = reinterpret_cast<LPWSTR*>(block);
    auto* text = reinterpret_cast<wchar_t*>(block + pointers);
    for (size_t i = 0; i < arguments.size(); ++i) {
        argv[i] = text;
        std::memcpy(text, arguments[i].c_str(), (arguments[i].size() + 1) * sizeof(wchar_t));
        text += arguments[i].size() + 1;
    }
    *count = static_cast<int>(arguments.size());
    return argv;
}

HANDLE LocalFree(HANDLE memory) {
    std::free(memory);
    return nullptr;
}

UINT SetErrorMode(UINT mode) { return g_errorMode.exchange(mode); }

BOOL IsUserAnAdmin() {
    int set = g_admin.load();
    if (set >= 0) return set ? TRUE : FALSE;
    if (const char* value = std::getenv("ORVANE_ADMIN"); value && *value) {
        return std::strcmp(value, "0") != 0 ? TRUE : FALSE;
    }
    return inAdminGroup() ? TRUE : FALSE;
}
