// Exporting the tool library from the desktop (the menu's "Export the tool library…",
// `feedwright --export`): the same work as feedwright-export (export/ExportCommand.h) in
// a dialog ("Export"). A check box, a file field and a Choose… button for each file, the
// LinuxCNC tool table ("linuxcnc", "linuxcncFile", "linuxcncChoose", with its units
// "units" and "force", which writes diameters that move by more than a tenth) and the
// Fusion 360 library ("fusion", "fusionFile", "fusionChoose"); the report ("report").
//
// Export first shows what each file gets, from a dry run (each tool of the table added,
// changed or kept, what is left out), and asks; Write (the same button, now named so)
// writes it, and the report says what was written. A change to the form asks again.
// Each step's heading ("heading") is said to a screen reader once.
#pragma once

#include <string>

class QDialog;

// The dialog for the library in `folder`, not shown yet; the focus in its first field.
QDialog* ExportDialog(const std::string& folder);

// The dialog shown and waited for; returns the program's exit status: 0.
int ExportLibraryFromDesktop(const std::string& folder);
