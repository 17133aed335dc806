// feedwright-desktop: what the window program shows that needs more than the window does,
// run by it in its stead, so that the window starts without the libraries of these alone:
//
//   feedwright-desktop print [QT OPTIONS]
//       the print dialog with a preview for the tool library of the working folder
//       (Qt Print Support);
//   feedwright-desktop machine FOLDER [QT OPTIONS] -- [SAMPLE]
//       the machine's limits of the tool library in FOLDER, saved as its CNC_Para.ini
//       (FOLDER made from the sample library SAMPLE when it is not there);
//   feedwright-desktop export [QT OPTIONS]
//       the export of the tool library of the working folder (a LinuxCNC tool table, a
//       Fusion 360 library), showing what each file gets before it is written;
//   feedwright-desktop import WINDOW FOLDER [QT OPTIONS] -- [SOURCE...]
//       the desktop import of SOURCE (chosen in a file dialog when none are given) into
//       FOLDER (the importer's JSON, SQLite and zip libraries); once something was
//       imported, the window program WINDOW takes over, started in FOLDER.
//
// Installed beside the program's other private files, not on the PATH. Exit status as the
// window program's: 0 printed, imported or cancelled, 1 the import failed or no display,
// 2 the window could not be started. Export ends 0 however it went: the dialog said how.
#include "app/desktop/DesktopImport.h"
#include "app/desktop/ExportDialog.h"
#include "app/desktop/MachineForm.h"
#include "app/desktop/PrintChart.h"
#include "app/start/QtStart.h"
#include "app/start/WindowIcon.h"
#include "locale/UserLocale.h"

#include <QDir>
#include <QStandardPaths>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// After the import, the window on the folder, with the same Qt options.
int OpenWindow(const std::string& window, std::vector<std::string> qtArgs,
               const std::string& folder) {
    qtArgs[0] = window;
    qtArgs.insert(qtArgs.end(), {"--", folder});
    return RunInstead(window, qtArgs, "open the window");
}

// The chart of the library in the working folder. The print dialog proposes its "Print to
// file" in the working folder: that becomes the user's documents folder (else the home
// folder), never the tool library.
int Print() {
    const QString library = QDir::currentPath();
    for (const QString& folder :
         {QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath()})
        if (!folder.isEmpty() && QDir(folder).exists() && QDir::setCurrent(folder)) break;
    return PrintChartWithPreview(library.toStdString(), ReadUserDecimalSeparator());
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    const bool import = args.size() >= 4 && args[1] == "import";
    const bool machine = args.size() >= 3 && args[1] == "machine";
    const bool exportLibrary = args.size() >= 2 && args[1] == "export";
    if (!import && !machine && !exportLibrary && !(args.size() >= 2 && args[1] == "print")) {
        std::fputs("feedwright-desktop is run by feedwright (--print, --import, "
                   "--machine-limits, --export)\n",
                   stderr);
        return 2;
    }
    // Qt's options up to "--", then the sources.
    std::vector<std::string> qtArgs = {args[0]};
    std::vector<std::string> sources;
    size_t i = import ? 4 : machine ? 3 : 2;
    for (; i < args.size() && args[i] != "--"; ++i)
        qtArgs.push_back(args[i]);
    if (i < args.size()) sources.assign(args.begin() + static_cast<long>(i) + 1, args.end());

    QtStart start(qtArgs);
    // The same application to a screen reader and the desktop as the window.
    QCoreApplication::setApplicationName(QStringLiteral("feedwright"));
    QGuiApplication::setDesktopFileName(FEEDWRIGHT_APP_ID);
    GiveWindowIcon();
    if (machine) return EditMachineLimits(args[2], sources.empty() ? "" : sources[0]);
    if (exportLibrary) return ExportLibraryFromDesktop(QDir::currentPath().toStdString());
    if (!import) return Print();
    switch (RunDesktopImport(sources, args[3])) {
    case DesktopImport::Outcome::Cancelled:
        return 0;
    case DesktopImport::Outcome::Failed:
        return 1;
    case DesktopImport::Outcome::Imported:
        break;
    }
    return OpenWindow(args[2], qtArgs, args[3]);
}
