// feedwright-check: finds tool-file mistakes before they reach the machine.
#include "check/CommandLine.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv) {
    const int status =
        RunCheck(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    // A report that did not reach its reader must not pass for a clean one.
    std::cout.flush();
    if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("feedwright-check: write error\n", stderr);
        return 2;
    }
    return status;
}
