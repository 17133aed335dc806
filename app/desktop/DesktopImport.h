// Importing tool libraries from the desktop (the menu's "Import a tool library…", a file
// manager's "Open with Feedwright"): the importer's own run (Import, the function
// feedwright-import prints) shown in ordinary application dialogs instead of a terminal.
//
//   choose the files (a file dialog, when none are given)
//   -> what will be written where, from a trial run (--dry-run), a check box for the
//      tools whose numbers cannot be right (--keep-implausible), fields that choose
//      the tools by words and diameters (--only, --diameter: "chooseWords",
//      "chooseDiameters"), the trial run again as they are typed, and the machine's
//      limits (app/desktop/MachineForm.h: the folder's CNC_Para.ini shown and kept where
//      there is one, else highest and lowest spindle speed, highest feed and spindle
//      power to write with the tools, each left empty to write none): Import or Cancel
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

#include "app/desktop/ImportReport.h"
#include "import/ImportCommand.h"

#include <QString>

class QDialog;
class QPushButton;

#include <functional>
#include <string>
#include <vector>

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
    // A check box that takes the `leftOut` tools whose numbers cannot be right, the trial
    // shown again with or without them.
    void OfferImplausible(QDialog& dialog, QPushButton& import, size_t leftOut);
    bool keepImplausible_ = false;
    // The fields that choose the tools; the trial shown again once the typing pauses.
    void OfferChoice(QDialog& dialog, QPushButton& import);
    ToolChoice choice_;
    // The machine's limits entered in the confirmation (app/desktop/MachineForm.h), written
    // with the tools where the folder has no machine file.
    MachineSettings machine_;

    std::vector<std::string> sources_;
    std::string folder_;
    std::function<void(Outcome)> done_;
};

// The whole flow, waited for in an event loop: what main runs for --import.
DesktopImport::Outcome RunDesktopImport(std::vector<std::string> sources,
                                        const std::string& folder);
