#include "platform/win32/ConsoleSecret.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace win32 {
namespace {

bool writeText(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote <= 0) return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

bool readLine(int fd, std::string& line) {
    line.clear();
    char c = 0;
    for (;;) {
        const ssize_t got = ::read(fd, &c, 1);
        if (got <= 0) return !line.empty();
        if (c == '\n') return true;
        if (c != '\r') line.push_back(c);
    }
}

}  // namespace

bool standardInputIsConsole() { return ::isatty(STDIN_FILENO) == 1; }

bool readConsoleSecret(const std::string& prompt, std::string& secret) {
    const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (tty < 0) return false;
    termios saved{};
    bool ok = ::tcgetattr(tty, &saved) == 0;
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ICANON;
    ok = ok && writeText(tty, prompt) && ::tcsetattr(tty, TCSAFLUSH, &quiet) == 0;
    ok = ok && readLine(tty, secret);
    ::tcsetattr(tty, TCSAFLUSH, &saved);
    writeText(tty, "\n");  // the typed line end was not echoed
    ::close(tty);
    return ok;
}

}  // namespace win32
