// The check before writing: the files planned read back as the window reads them.
#pragma once

#include "import/Families.h"

// Reads each planned file back through the tool-file model and picks every source
// preset as the window would: a spindle speed or table feed more than 0.5 % from the
// source's is an error. Returns the number of errors added.
size_t VerifyToolFiles(const std::vector<PlannedFile>& files, std::vector<Finding>& findings);
// The same for one file: its errors.
std::vector<Finding> VerifyToolFile(const PlannedFile& file);
