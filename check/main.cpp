// feedwright-check: finds tool-file mistakes before they reach the machine.
#include "check/CommandLine.h"

#include <iostream>

int main(int argc, char** argv) {
    return RunCheck(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
