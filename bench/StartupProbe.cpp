// Feedwright's start-up, ending as soon as the message loop has shown the window.
#include "app/Unit1.h"
#include "platform/TApplication.h"
#include "platform/UserLocale.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    TApplication application(ReadUserDecimalSeparator());
    application.SetExceptionDisplay([](const std::string&, const std::string&) {});
    application.Initialize();
    application.SetTitle("Feedwright");
    application.CreateForm(Form1);
    QTimer::singleShot(0, &qt, &QCoreApplication::quit);
    application.Run();
    Form1 = nullptr;
    return 0;
}
