// Feedwright's start-up as users run it, ending at the window's first frame on screen.
#include "app/start/WindowIcon.h"
#include "app/window/EntryPoint.h"
#include "app/window/MainWindow.h"
#include "bench/FirstFrame.h"
#include "locale/UserLocale.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QuitAfterFirstFrame firstFrame(qt);
    TApplication application(ReadUserDecimalSeparator());
    application.SetExceptionDisplay([](const std::string&, const std::string&) {});
    GiveWindowIcon();
    const int code = RunApplication(application, mainWindow);
    mainWindow = nullptr;
    return code;
}
