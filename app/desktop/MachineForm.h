// The machine's limits as the desktop asks for them: a field each for the highest and
// lowest spindle speed, the highest table feed and the spindle power, each named with
// its unit, read by the core's rules (tools/MachineSettings.h). The import's
// confirmation holds the form ("machine"), and so does the machine-limits dialog
// ("MachineLimits"), which saves it as the folder's CNC_Para.ini.
#pragma once

#include "tools/MachineSettings.h"

#include <functional>
#include <string>

class QDialog;
class QGroupBox;

// The form, prefilled from the machine file of `folder` where it has one. With
// `keepFile`, a machine file there is shown read-only and kept (the import's case);
// without, its values are there to change.
QGroupBox* MachineForm(const std::string& folder, bool keepFile = true);

// The limits entered in `form` into `settings` (nothing from a form that keeps the
// folder's file); "" or what is wrong with them: "the highest spindle speed needs a whole
// number of revolutions per minute above 0".
std::string ReadMachineForm(QGroupBox& form, MachineSettings& settings);

// Puts `form` into `dialog` above its buttons and makes its accept button run `accept`
// first: "" closes the dialog as accepted; anything else stays open and says
// `refused` + ": " + why, in the form and once to a screen reader, wherever the focus is.
void GuardWithForm(QDialog& dialog, QGroupBox& form, const char* refused,
                   std::function<std::string()> accept);

// The machine's limits of the tool library in `folder` ("MachineLimits": the form,
// prefilled from its CNC_Para.ini), saved into that file when the user saves (made with
// the folder where missing; its other lines kept), waited for. Returns the program's
// exit status: 0.
int EditMachineLimits(const std::string& folder);
