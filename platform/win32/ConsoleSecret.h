#pragma once
// Secrets typed at the terminal: on Windows the console's input mode without
// ENABLE_ECHO_INPUT; here the controlling terminal with echo off for one line.
#include <string>

namespace win32 {

// Whether standard input is a terminal.
bool standardInputIsConsole();
// Shows the prompt on the terminal and reads one line there without echo (the line end is
// not part of it); echo is restored afterwards. False when there is no terminal or the
// read fails.
bool readConsoleSecret(const std::string& prompt, std::string& secret);

}  // namespace win32
