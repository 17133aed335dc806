// Importing tool libraries from the desktop (the menu's "Import a tool library…", a file
// manager's "Open with Feedwright"): the importer's own run (Import, the function
// feedwright-import prints) shown in ordinary application dialogs instead of a terminal.
//
//   choose the files (a file dialog, when none are given)
//   -> what will be written where, from a trial run (--dry-run), and the machine's
//      limits ("machine": the folder's CNC_Para.ini shown and kept where there is one,
//      else highest and lowest spindle speed, highest feed and spindle power to write
//      with the tools, each left empty to write none): Import or Cancel
//   -> the import itself -> its report (errors, warnings, the machine-limit hint)
//
// Nothing is written before Import is pressed, nor when the trial run finds an error:
// then the report says why and nothing else happens. The importer's write rules hold
// unchanged, as it is the same code. Dialogs are found by their object names:
// "ImportFiles", "ImportConfirmation", "ImportReport"; the text of the last two is the
// importer's report as feedwright-import prints it, plain text, selectable and copyable;
// their headings are made from the import's result, never read from its text.
//
//   DesktopImport flow({"/home/me/Downloads/acme.tools"}, "/home/me/Feedwright");
//   flow.Start([](DesktopImport::Outcome o) { ... });   // returns at once
#pragma once

#include "import/ImportCommand.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

// What a run of the importer gives the dialogs: its result, and its report as they show
// it (what needs attention first, then what is imported, the tools skipped folded, the
// notes and the summary).
struct ImportRun {
    ImportResult result;
    std::string text;
};

class DesktopImport {
  public:
    enum class Outcome { Imported, Cancelled, Failed };

    DesktopImport(std::vector<std::string> sources, std::string folder);

    // Shows the first dialog; `done` is called once, with the outcome, when the last
    // dialog closes. The object must live until then.
    void Start(std::function<void(Outcome)> done);

  private:
    void ChooseFiles();
    void Confirm();
    void Write();
    void Report(const QString& heading, const ImportRun& run, Outcome outcome);
    ImportRequest Request(bool dryRun) const;
    // The machine's limits entered in the confirmation (MachineForm), written with the
    // tools where the folder has no machine file.
    ImportRequest machine_;

    std::vector<std::string> sources_;
    std::string folder_;
    std::function<void(Outcome)> done_;
};

// The machine's limits of the tool library in `folder` ("MachineLimits": the same form as
// the import's, prefilled from its CNC_Para.ini), saved into that file when the user
// saves (made with the folder where missing; its other lines kept), waited for.
// Returns the program's exit status: 0.
int EditMachineLimits(const std::string& folder);

// The whole flow, waited for in an event loop: what main runs for --import.
DesktopImport::Outcome RunDesktopImport(std::vector<std::string> sources,
                                        const std::string& folder);
