// feedwright-import: turns existing tool libraries into Feedwright tool files.
#include "import/ImportCommand.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv) {
    const int status = RunImport(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    std::cout.flush();
    if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("feedwright-import: write error\n", stderr);
        return 2;
    }
    return status;
}
