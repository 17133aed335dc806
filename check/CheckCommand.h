// The command line of feedwright-check.
//
//   feedwright-check [OPTIONS] [FOLDER]
//
// Checks the tool library of FOLDER (default: the working directory) and prints one
// line per finding, "file:line: severity: message", then a summary line. Exit status:
// 0 with no errors (warnings allowed), 1 with errors (or with warnings under --werror),
// 2 when the folder cannot be read or the options are wrong.
//
//   RunCheck({"-q", "examples"}, std::cout, std::cerr) == 0
#pragma once

#include <ostream>
#include <string>
#include <vector>

// `args` are the arguments after the program name.
int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
