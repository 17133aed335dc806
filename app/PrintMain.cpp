// feedwright-print: the desktop's "Print the cutting-data chart…", the print dialog with
// a preview for the tool library of the working folder. The window program runs it (for
// `feedwright --print`, in the folder it has entered, with Qt's options), so that only
// printing loads Qt Print Support and the window starts without it. Installed beside the
// program's other private files, not on the PATH.
#include "app/PrintChart.h"
#include "app/WindowIcon.h"
#include "locale/UserLocale.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QGuiApplication::setDesktopFileName(FEEDWRIGHT_APP_ID);
    GiveWindowIcon();
    return PrintChartWithPreview(".", ReadUserDecimalSeparator());
}
