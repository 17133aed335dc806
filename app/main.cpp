// Feedwright: the milling cutting-data calculator.
#include "app/DesktopImport.h"
#include "app/EntryPoint.h"
#include "app/MainWindow.h"
#include "app/StartOptions.h"
#include "app/WindowIcon.h"
#include "cli/Options.h"
#include "cli/SafeText.h"
#include "locale/UserLocale.h"

#include <QApplication>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace {

// An X server that answers but refuses this client (a stale cookie after "ssh -X",
// another user's server under sudo) passes the check above, and Qt then ends the process
// with an abort while it makes the application object. Meanwhile that end is this
// program's own: the no-display message and status 1. Other messages go on as before.
QtMessageHandler qtMessages = nullptr;
void EndOnRefusedDisplay(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
    if (type != QtFatalMsg) {
        if (qtMessages) qtMessages(type, context, message);
        return;
    }
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr,
                 "feedwright: cannot open a display: the display server%s%s%s refuses the "
                 "connection (no authorisation for it); feedwright --help works without one\n",
                 display ? " at DISPLAY '" : "", display ? display : "", display ? "'" : "");
    std::_Exit(1);
}

// The program's own file, through /proc: where it is installed, whatever the prefix.
std::string ExecutablePath() {
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

// Printing is a program of its own, so that only it loads Qt Print Support: it takes this
// process over, in the folder entered, with Qt's options. Returns only when it cannot.
int RunPrintProgram(std::vector<std::string> qtArgs) {
    const std::string program = PrintProgram(ExecutablePath());
    if (program.empty()) {
        std::fprintf(stderr, "feedwright: cannot print: the printing program feedwright-print "
                             "is not installed beside feedwright\n");
        return 2;
    }
    if (qtArgs.empty())
        qtArgs.push_back(program);
    else
        qtArgs[0] = program;
    std::vector<char*> argv;
    for (std::string& arg : qtArgs)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    std::fprintf(stderr, "feedwright: cannot print: cannot run %s: %s\n",
                 EscapeForTerminal(program).c_str(), std::strerror(errno));
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // The command line is read before Qt starts, so that --help works without a display.
    const std::vector<std::string> args(argv, argv + argc);
    const ParsedOptions line = ReadStartLine(args);
    if (const auto answered = StandardAnswer("feedwright", FEEDWRIGHT_VERSION, line, UsageText(),
                                             std::cout, std::cerr))
        return FinishOutput("feedwright", *answered);
    const char* home = std::getenv("HOME");
    const StartOptions options = StartOptionsFrom(line, args[0], home ? home : "/",
                                                  InstalledSampleLibrary(ExecutablePath()));
    std::string error;
    switch (options.action) {
    case StartAction::Help:
    case StartAction::Version:
        break; // answered above
    case StartAction::Fail:
        return UsageError("feedwright", options.error, std::cerr);
    case StartAction::Import:
        break; // the folder is entered once the import is done
    case StartAction::Run:
    case StartAction::Print:
        if (!EnterFolder(options, error)) {
            std::fprintf(stderr, "feedwright: %s\n", error.c_str());
            return 2;
        }
        break;
    }
    // Qt ends the process with an abort when it cannot open its display.
    const std::string noDisplay = DisplayProblem(options.qtArgs, ReadDisplayEnvironment());
    if (!noDisplay.empty()) {
        std::fprintf(stderr,
                     "feedwright: cannot open a display: %s; feedwright --help works without "
                     "one\n",
                     noDisplay.c_str());
        return 1;
    }

    if (options.action == StartAction::Print) return RunPrintProgram(options.qtArgs);

    // Qt sees its own options only: no folder, nothing after "--".
    std::vector<char*> qtArgv;
    for (const std::string& arg : options.qtArgs)
        qtArgv.push_back(const_cast<char*>(arg.c_str()));
    qtArgv.push_back(nullptr);
    int qtArgc = static_cast<int>(options.qtArgs.size());
    qtMessages = qInstallMessageHandler(EndOnRefusedDisplay);
    QApplication qt(qtArgc, qtArgv.data());
    qInstallMessageHandler(qtMessages);
    QGuiApplication::setDesktopFileName(FEEDWRIGHT_APP_ID);
    GiveWindowIcon();
    if (options.action == StartAction::Import) {
        // The window opens on the library only once something was imported into it.
        switch (RunDesktopImport(options.sources, options.folder)) {
        case DesktopImport::Outcome::Cancelled:
            return 0;
        case DesktopImport::Outcome::Failed:
            return 1;
        case DesktopImport::Outcome::Imported:
            if (!EnterFolder(options, error)) {
                std::fprintf(stderr, "feedwright: %s\n", error.c_str());
                return 2;
            }
        }
    }
    TApplication application(ReadUserDecimalSeparator());
    const int code = RunApplication(application, mainWindow);
    mainWindow = nullptr;
    return code;
}
