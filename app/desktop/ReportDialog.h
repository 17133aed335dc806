// The dialog every step of the desktop's import shows, and the machine-limits form
// stands in: a heading, the tool files of the run in a table, the importer's report
// (plain, read-only, selectable) and buttons.
#pragma once

#include "app/desktop/ImportReport.h"

#include <QString>

#include <string>

class QDialog;

// Text from a file or a file name as a dialog shows it: escaped as in a terminal, and
// set as plain text wherever it is shown, never as markup.
QString PlainText(const std::string& text);

// A dialog of `heading`, the tool files of `run` (a table, when there are any), its
// report (named `textName` for a screen reader) and an empty button box ("buttons");
// sized for what it shows, within the screen, and resizable. The heading is also the
// dialog's accessible description, so that a screen reader says it with the title when
// the dialog opens; the report takes the focus, to be read on. Deleted when closed.
QDialog* ReportDialog(const char* objectName, const QString& title, const QString& heading,
                      const QString& textName, const ImportRun& run);

// Shows another run in a dialog ReportDialog made: its heading, tool files and report
// in place of those shown (what the user typed elsewhere in the dialog stays).
void ShowRun(QDialog& dialog, const QString& heading, const ImportRun& run);

// Sets the Tab order of `dialog` to its reading order, top to bottom as its layouts place
// the widgets: a form added after the buttons is still reached before them.
void TabInReadingOrder(QDialog& dialog);
