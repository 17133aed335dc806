#include "app/start/QtStart.h"

#include "cli/SafeText.h"
#include "tools/ToolFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

QtMessageHandler qtMessages = nullptr;
// What Qt last said before it gave up: its platform's own words ("could not connect to
// display :1", "Could not find the Qt platform plugin \"bogus\" in \"\"").
QString lastWarning;

void EndOnRefusedDisplay(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
    if (type != QtFatalMsg) {
        if (type == QtWarningMsg) lastWarning = message;
        if (qtMessages) qtMessages(type, context, message);
        return;
    }
    // What is known, and no guess at why: the display and the answer, or Qt's words.
    const std::string said = EscapeForTerminal(
        (lastWarning.isEmpty() ? message.section(u'\n', 0, 0) : lastWarning).toStdString());
    const char* display = std::getenv("DISPLAY");
    if (lastWarning.contains(QStringLiteral("connect to display")) && display)
        std::fprintf(stderr,
                     "feedwright: cannot open a display: the display server at DISPLAY '%s' "
                     "refuses the connection (Qt: %s); feedwright --help works without one\n",
                     EscapeForTerminal(display).c_str(), said.c_str());
    else
        std::fprintf(stderr,
                     "feedwright: cannot start Qt's display platform: %s; feedwright --help "
                     "works without one\n",
                     said.c_str());
    std::_Exit(1);
}

// The arguments as argv: pointers into `args`, then a null.
std::vector<char*> Argv(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    return argv;
}

// Installs EndOnRefusedDisplay for the making of the application object; the handler
// before it comes back once it is made.
int& InstallRefusalHandler(int& argc) {
    qtMessages = qInstallMessageHandler(EndOnRefusedDisplay);
    return argc;
}

} // namespace

std::string ExecutablePath() {
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

QtStart::QtStart(std::vector<std::string> qtArgs)
    : args_(std::move(qtArgs)), argv_(Argv(args_)), argc_(static_cast<int>(args_.size())),
      qt(InstallRefusalHandler(argc_), argv_.data()) {
    qInstallMessageHandler(qtMessages);
}

int RunInstead(const std::string& program, std::vector<std::string> args, const char* what) {
    if (args.empty()) args.push_back(program);
    std::vector<char*> argv = Argv(args);
    ::execv(program.c_str(), argv.data());
    std::fprintf(stderr, "feedwright: cannot %s: cannot run %s: %s\n", what,
                 EscapeForTerminal(program).c_str(), std::strerror(errno));
    return 2;
}

std::string DesktopProgram(const std::string& executable) {
    const size_t slash = executable.rfind('/');
    if (slash == std::string::npos) return "";
    const std::string folder = executable.substr(0, slash);
    for (const std::string& path :
         {folder + "/feedwright-desktop", folder + "/../lib/feedwright/feedwright-desktop"})
        if (::access(path.c_str(), X_OK) == 0 && IsRegularFile(path)) return path;
    return "";
}
