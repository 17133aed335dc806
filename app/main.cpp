// Feedwright: the milling cutting-data calculator.
#include "app/EntryPoint.h"
#include "app/Unit1.h"
#include "platform/UserLocale.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    TApplication application(ReadUserDecimalSeparator());
    const int code = RunApplication(application, Form1);
    Form1 = nullptr;
    return code;
}
