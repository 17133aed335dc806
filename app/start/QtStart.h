// What the window program and its desktop helper (feedwright-desktop) share when they
// start Qt and hand over to one another.
#pragma once

#include <QApplication>

#include <string>
#include <vector>

// The program's own file, through /proc: where it is installed, whatever the prefix.
std::string ExecutablePath();

// Makes the application object from `qtArgs` (the program name first, then Qt's options
// only). An X server that answers but refuses this client (a stale cookie after "ssh -X",
// another user's server under sudo) passes DisplayProblem, and Qt would then end the
// process with an abort while it makes the object, as it does for a platform plugin it
// cannot load ("-platform bogus"); that end is the program's own: a message naming the
// display and Qt's own words, and status 1.
class QtStart {
  public:
    explicit QtStart(std::vector<std::string> qtArgs);
    QtStart(const QtStart&) = delete;
    QtStart& operator=(const QtStart&) = delete;

  private:
    std::vector<std::string> args_;
    std::vector<char*> argv_;
    int argc_;

  public:
    QApplication qt;
};

// Replaces this process with `program`, given `args` (its name first). Returns only when
// it cannot, with status 2 and "feedwright: cannot WHAT: ..." said on standard error.
int RunInstead(const std::string& program, std::vector<std::string> args, const char* what);

// The private program the window program runs for --print and --import (see
// app/desktop/main.cpp): beside `executable` (its real path) in the build,
// PREFIX/lib/feedwright/feedwright-desktop once installed; "" when neither is there.
std::string DesktopProgram(const std::string& executable);
