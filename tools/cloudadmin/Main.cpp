#include <iostream>
#include <string>
#include <vector>

#include "tools/cloudadmin/CloudAdmin.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return cloudadmin::run(args, std::cin, std::cout, std::cerr);
}
