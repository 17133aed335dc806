// The machine's limits as the desktop asks for them: a field each for the highest and
// lowest spindle speed, the highest table feed and the spindle power, each named with
// its unit, read by the core's rules (tools/MachineSettings.h). The import's
// confirmation holds the form ("machine"), and so does the machine-limits dialog
// ("MachineLimits"), which saves it as the folder's CNC_Para.ini.
#pragma once

#include "tools/MachineSettings.h"

#include <functional>
#include <optional>
#include <string>

class QDialog;
class QGroupBox;

// The form, prefilled from the machine file of `folder` where it has one. With
// `keepFile`, a machine file there is shown read-only and kept (the import's case);
// without, its values are there to change. Each field is named with its unit and says
// what an empty field gives; what a field refuses is said beside the fields as it is
// typed ("machineCheck"), and to a screen reader once the typing pauses.
QGroupBox* MachineForm(const std::string& folder, bool keepFile = true);

// The limits entered in `form` into `settings` (nothing from a form that keeps the
// folder's file); "" or what is wrong with them: "the highest spindle speed needs a whole
// number of revolutions per minute above 0".
std::string ReadMachineForm(QGroupBox& form, MachineSettings& settings);

// Puts `form` into `dialog` above its buttons, Tab then going through the dialog in
// reading order, and makes its accept button run `accept` first: "" closes the dialog as
// accepted; nullopt (the user took it back) leaves it open as it is; anything else stays
// open and says `refused` + ": " + why, in the form and once to a screen reader,
// wherever the focus is.
void GuardWithForm(QDialog& dialog, QGroupBox& form, const char* refused,
                   std::function<std::optional<std::string>()> accept);

// The machine's limits of the tool library in `folder` ("MachineLimits": the form,
// prefilled from its CNC_Para.ini, the focus in its first field), waited for. Save (or
// Enter) asks once, showing the lines it writes ("SaveMachineLimits"), then saves them
// into that file, its other lines kept, and says it saved only when the file read back
// gives them. A `folder` not there yet is made from the `sample` library with the limits
// (tools/ToolFolder.h: MakeLibraryFrom), so the library the menu opens is never a folder
// without tools; without a sample, it is made holding the machine file alone. Returns
// the program's exit status: 0.
int EditMachineLimits(const std::string& folder, const std::string& sample = "");
