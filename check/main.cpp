// feedwright-check: finds tool-file mistakes before they reach the machine.
#include "check/CheckCommand.h"
#include "cli/Options.h"

#include <iostream>

int main(int argc, char** argv) {
    ReportBrokenPipes();
    // A report that did not reach its reader must not pass for a clean one.
    return FinishOutput(
        "feedwright-check",
        RunCheck(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr));
}
