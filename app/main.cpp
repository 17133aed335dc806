// Feedwright: the milling cutting-data calculator.
#include "app/CommandLine.h"
#include "app/EntryPoint.h"
#include "app/Unit1.h"
#include "platform/UserLocale.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    // The command line is read before Qt starts, so that --help works without a display.
    const char* home = std::getenv("HOME");
    const StartOptions options =
        ParseCommandLine(std::vector<std::string>(argv, argv + argc), home ? home : "/");
    std::string error;
    switch (options.action) {
    case StartAction::Help:
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    case StartAction::Version:
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    case StartAction::Fail:
        std::fprintf(stderr, "feedwright: %s\nTry 'feedwright --help' for more information.\n",
                     options.error.c_str());
        return 2;
    case StartAction::Run:
        if (!EnterFolder(options, error)) {
            std::fprintf(stderr, "feedwright: %s\n", error.c_str());
            return 2;
        }
        break;
    }

    QApplication qt(argc, argv);
    QGuiApplication::setDesktopFileName(FEEDWRIGHT_APP_ID);
    QApplication::setWindowIcon(
        QIcon::fromTheme(FEEDWRIGHT_APP_ID, QIcon(":/icons/feedwright.png")));
    TApplication application(ReadUserDecimalSeparator());
    const int code = RunApplication(application, Form1);
    Form1 = nullptr;
    return code;
}
