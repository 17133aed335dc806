// Start-up: title, window, message loop, under one guard. The exit code is 0 in every
// case, also after an error was reported or when the window could not be created.
#pragma once

#include "platform/TApplication.h"

template <class Form> int RunApplication(TApplication& application, Form*& form) {
    try {
        application.Initialize();
        application.SetTitle("Feedwright");
        application.CreateForm(form);
        application.Run();
    } catch (...) {
        application.HandleException(std::current_exception());
    }
    return 0;
}
