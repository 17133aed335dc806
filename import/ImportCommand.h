// The command line of feedwright-import:
//
//   feedwright-import [OPTIONS] SOURCE... -o FOLDER
//
// Reads the tool libraries SOURCE (Fusion 360/HSM .json or .tools, Vectric .vtdb, CSV;
// recognised by content), writes new tool files into FOLDER, checks what it wrote by
// picking every source preset through the core, and prints what it did, one line per
// source tool. Exit status: 0 without errors, 1 with errors, 2 when a source cannot be
// read, the options are wrong or nothing could be written.
//
//   RunImport({"lib.json", "-o", "tools"}, std::cout, std::cerr) == 0
#pragma once

#include <ostream>
#include <string>
#include <vector>

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
