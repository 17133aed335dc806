// Start-up: title, window, message loop, under one guard. The exit code is 0 in every
// case, also after an error was reported or when the window could not be created.
//
// main, the window tests and the benchmarks all start the window through
// CreateMainWindow, so what is tested and measured is what users run:
//   TApplication application(ReadUserDecimalSeparator());
//   return RunApplication(application, mainWindow);
#pragma once

#include "platform/TApplication.h"

// The start-up steps before the message loop: set the application's title, create the main window
// into `form` (the window's windowCreated runs and loads the tool library of the working
// directory). What construction throws passes on, with `form` reset to null.
template <class Form> void CreateMainWindow(TApplication& application, Form*& form) {
    application.SetTitle("Feedwright");
    application.CreateForm(form);
}

// The whole start-up: CreateMainWindow, then the message loop until the main window
// closes. Whatever escapes is shown by the exception display. Returns 0.
template <class Form> int RunApplication(TApplication& application, Form*& form) {
    try {
        CreateMainWindow(application, form);
        application.Run();
    } catch (...) {
        application.HandleException(std::current_exception());
    }
    return 0;
}
