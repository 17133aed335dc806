// The importer's report as the desktop's dialogs show it, a section at a time: what
// needs attention first, then what is imported, then the tools skipped, folded under
// one line with their count, then the notes and the summary. The same result that
// feedwright-import prints, laid out for a dialog; every text escaped, as in a terminal.
#pragma once

#include "import/ImportCommand.h"

#include <string>

// A run of the importer: its result, and its report as the dialogs show it.
struct ImportRun {
    ImportResult result;
    std::string text;
};

// Runs the import `request` asks for and lays out its report.
ImportRun RunImporter(const ImportRequest& request);
