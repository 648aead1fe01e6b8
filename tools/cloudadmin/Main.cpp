/*
 * Passes the arguments after the program name to cloudadmin::run, with a secret prompt only when
 * standard input is a console.
 */
#include <iostream>
#include <string>
#include <vector>

#include "platform/win32/ConsoleSecret.h"
#include "tools/cloudadmin/CloudAdmin.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    cloudadmin::SecretPrompt prompt;
    if (win32::standardInputIsConsole()) prompt = &win32::readConsoleSecret;
    return cloudadmin::run(args, std::cin, std::cout, std::cerr, prompt);
}
