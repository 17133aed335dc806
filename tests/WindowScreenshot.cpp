// Renders the main window, started as users start it in the working directory, into a
// PNG: for the README and for looking at the layout under a real X server.
//   window_screenshot OUT.png
#include "app/window/EntryPoint.h"
#include "app/window/MainWindow.h"
#include "locale/UserLocale.h"

#include <QApplication>
#include <QPixmap>
#include <QTest>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_screenshot OUT.png\n");
        return 2;
    }
    TApplication application(ReadUserDecimalSeparator());
    application.SetExceptionDisplay([](const std::string&, const std::string& text) {
        std::fprintf(stderr, "error box: %s\n", text.c_str());
    });
    CreateMainWindow(application, mainWindow);
    mainWindow->Show();
    if (!QTest::qWaitForWindowExposed(&mainWindow->Widget())) return 1;
    QTest::qWait(200);
    const bool saved = mainWindow->Widget().grab().save(QString::fromLocal8Bit(argv[1]));
    mainWindow = nullptr;
    return saved ? 0 : 1;
}
