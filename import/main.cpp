// feedwright-import: turns existing tool libraries into Feedwright tool files.
#include "cli/Options.h"
#include "import/ImportCommand.h"

#include <iostream>

int main(int argc, char** argv) {
    ReportBrokenPipes();
    return FinishOutput(
        "feedwright-import",
        RunImport(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr));
}
