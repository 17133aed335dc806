// Printing the cutting-data chart from the desktop (the menu's "Print the cutting-data
// chart…"): the system's print dialog with a preview, from Qt Print Support (the printers
// CUPS knows, and "Print to file"). The pages are drawn by the chart's own drawing, the
// one feedwright-sheet writes PDFs with, in the paper size and orientation chosen there;
// A4 landscape to begin with, as the sheet's default.
#pragma once

#include <string>

class QPrinter;

// Sets `printer` up as the chart is drawn: 72 dots per inch (a point a dot), A4 landscape.
void PrepareChartPrinter(QPrinter& printer);

// Draws the chart of the tool files in `folder` onto `printer`, a page per tool, numbers
// with `separator`. False when the printer cannot be drawn on.
bool PrintChart(QPrinter& printer, const std::string& folder, char separator);

// The preview dialog ("PrintPreview"), waited for; returns the program's exit status: 0.
// A chart past the pages a printer takes is refused before it is drawn, and names no
// installed font draws are said first ("PrintProblem", a message box).
int PrintChartWithPreview(const std::string& folder, char separator);
