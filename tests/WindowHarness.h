// A fresh main window for one test: its own application object with a chosen decimal
// separator, recorders in place of the message box and the beep, and a working
// directory of its own (empty unless the test writes tool files into it first).
#pragma once

#include "app/window/EntryPoint.h"
#include "app/window/MainWindow.h"
#include "platform/TApplication.h"

#include <QDir>
#include <QSignalBlocker>
#include <QStringList>
#include <QTemporaryDir>
#include <fstream>
#include <string>
#include <vector>

class WorkingFolder {
  public:
    WorkingFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    ~WorkingFolder() { QDir::setCurrent(previous_); }
    std::string Path(const std::string& name) const {
        return (dir_.path() + '/').toStdString() + name;
    }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }

  private:
    QTemporaryDir dir_;
    QString previous_;
};

class WindowHarness {
  public:
    // Creates the window (windowCreated runs) and shows it unless told not to.
    explicit WindowHarness(char separator, bool show = true) : app(separator) {
        app.SetExceptionDisplay([this](const std::string& caption, const std::string& text) {
            captions.push_back(caption);
            messages.push_back(text);
        });
        app.SetBeeper([this](unsigned) { ++beeps; });
        CreateMainWindow(app, mainWindow);
        form = mainWindow;
        if (show) form->Show();
        beeps = 0;
    }
    ~WindowHarness() { mainWindow = nullptr; }

    unsigned long Beeps() const { return beeps; }
    void ClearRecords() {
        messages.clear();
        captions.clear();
        beeps = 0;
    }

    // Puts text into a field without running any handler, as if it had always been there.
    static void Put(TEdit* field, const std::string& text) {
        const QSignalBlocker quiet(&field->Widget());
        field->Widget().setText(QString::fromStdString(text));
    }

    // Says what start-up had waiting, then collects every announcement from now on in
    // `said`, in order.
    QStringList& ListenToAnnouncements() {
        form->announcer->Flush();
        form->announcer->OnSaid = [this](const QString& text) { said << text; };
        return said;
    }

    TApplication app;
    MainWindow* form = nullptr;
    QStringList said;
    std::vector<std::string> messages;
    std::vector<std::string> captions;
    unsigned long beeps = 0;
};
