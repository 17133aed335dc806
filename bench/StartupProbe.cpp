// Feedwright's start-up as users run it, ending as soon as the message loop has shown
// the window.
#include "app/EntryPoint.h"
#include "app/Unit1.h"
#include "app/WindowIcon.h"
#include "platform/UserLocale.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    TApplication application(ReadUserDecimalSeparator());
    application.SetExceptionDisplay([](const std::string&, const std::string&) {});
    // Start-up itself dispatches waiting events (FormCreate): quit only once the loop has
    // shown the window.
    QTimer shown;
    QObject::connect(&shown, &QTimer::timeout, [] {
        if (Form1 && Form1->Widget().isVisible()) QCoreApplication::quit();
    });
    shown.start(0);
    // As the program does; the icon comes after the window is shown, so after this probe.
    GiveWindowIconOnceShown("org.feedwright.Feedwright");
    const int code = RunApplication(application, Form1);
    Form1 = nullptr;
    return code;
}
