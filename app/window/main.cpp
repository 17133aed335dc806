// Feedwright: the milling cutting-data calculator.
#include "app/start/DisplayProbe.h"
#include "app/start/QtStart.h"
#include "app/start/StartOptions.h"
#include "app/start/WindowIcon.h"
#include "app/window/EntryPoint.h"
#include "app/window/MainWindow.h"
#include "cli/Options.h"
#include "cli/SafeText.h"
#include "locale/UserLocale.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace {

// Printing and importing are shown by a program of their own (app/desktop/main.cpp), so
// that only they load their libraries: it takes this process over, with Qt's options.
// Returns only when it cannot.
int RunDesktopProgram(const StartOptions& options) {
    const char* what = options.action == StartAction::Print    ? "print"
                       : options.action == StartAction::Export ? "export"
                       : options.action == StartAction::Import ? "import"
                                                               : "machine";
    const std::string program = DesktopProgram(ExecutablePath());
    if (program.empty()) {
        std::fprintf(stderr,
                     "feedwright: cannot %s: feedwright-desktop is not installed beside "
                     "feedwright\n",
                     what);
        return 2;
    }
    std::vector<std::string> args = {program, what};
    if (options.action == StartAction::Import)
        args.insert(args.end(), {ExecutablePath(), options.folder});
    if (options.action == StartAction::MachineLimits) args.push_back(options.folder);
    if (!options.qtArgs.empty()) // the program name first, then Qt's options
        args.insert(args.end(), options.qtArgs.begin() + 1, options.qtArgs.end());
    args.push_back("--");
    args.insert(args.end(), options.sources.begin(), options.sources.end());
    if (!options.sampleLibrary.empty()) args.push_back(options.sampleLibrary);
    return RunInstead(program, args, what);
}

} // namespace

int main(int argc, char** argv) {
    // The command line is read before Qt starts, so that --help works without a display.
    const std::vector<std::string> args(argv, argv + argc);
    const ParsedOptions line = ReadStartLine(args);
    if (const auto answered = StandardAnswer("feedwright", FEEDWRIGHT_VERSION, line, UsageText(),
                                             std::cout, std::cerr))
        return FinishOutput("feedwright", *answered);
    const StartOptions options =
        StartOptionsFrom(line, args[0], HomeFolder(), InstalledSampleLibrary(ExecutablePath()));
    std::string error;
    switch (options.action) {
    case StartAction::Help:
    case StartAction::Version:
        break; // answered above
    case StartAction::Fail:
        return UsageError("feedwright", options.error, std::cerr);
    case StartAction::Import:
    case StartAction::MachineLimits:
        break; // the folder may not be there yet: the desktop program makes it
    case StartAction::Run:
    case StartAction::Print:
    case StartAction::Export:
        if (!EnterFolder(options, error)) {
            std::fprintf(stderr, "feedwright: %s\n", EscapeForTerminal(error).c_str());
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
                     EscapeForTerminal(noDisplay).c_str());
        return 1;
    }

    if (options.action != StartAction::Run) return RunDesktopProgram(options);

    QtStart start(options.qtArgs);
    QGuiApplication::setDesktopFileName(FEEDWRIGHT_APP_ID);
    GiveWindowIcon();
    TApplication application(ReadUserDecimalSeparator());
    const int code = RunApplication(application, mainWindow);
    mainWindow = nullptr;
    return code;
}
