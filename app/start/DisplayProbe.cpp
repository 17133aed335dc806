// Whether a display answers before Qt is asked to open it: Qt ends the process with an
// abort when it cannot, so the window program probes first and says why in words.
#include "app/start/DisplayProbe.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Whether a stream socket at `path` accepts a connection; `abstractName` tries Linux's
// abstract namespace, where X servers also listen.
bool SocketAnswers(const std::string& path, bool abstractName = false) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t offset = abstractName ? 1 : 0;
    if (path.empty() || path.size() + offset >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    const bool answered = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    ::close(fd);
    return answered;
}

bool TcpAnswers(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return false;
    bool answered = false;
    for (addrinfo* a = found; a && !answered; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        answered = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        ::close(fd);
    }
    ::freeaddrinfo(found);
    return answered;
}

// "" when an X server answers at `display` (":0", ":1.0", "unix:0", "host:0",
// "/path/to/socket:0"), else why not.
std::string XProblem(const std::string& display) {
    if (display.empty()) return "DISPLAY is not set";
    const std::string unanswered = "no X server answers at DISPLAY '" + display + "'";
    const size_t colon = display.rfind(':');
    if (colon == std::string::npos) return unanswered;
    const std::string host = display.substr(0, colon);
    const std::string number = display.substr(colon + 1, display.find('.', colon) - colon - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos ||
        number.size() > 5)
        return unanswered;
    if (!host.empty() && host[0] == '/')
        return SocketAnswers(display) || SocketAnswers(host) ? "" : unanswered;
    if (host.empty() || host == "unix") {
        const std::string socket = "/tmp/.X11-unix/X" + number;
        return SocketAnswers(socket) || SocketAnswers(socket, true) ? "" : unanswered;
    }
    return TcpAnswers(host, 6000 + std::stoi(number)) ? "" : unanswered;
}

std::string WaylandProblem(const DisplayEnvironment& env) {
    if (env.waylandDisplay.empty()) return "WAYLAND_DISPLAY is not set";
    const std::string socket = env.waylandDisplay[0] == '/'
                                   ? env.waylandDisplay
                                   : env.runtimeDir + "/" + env.waylandDisplay;
    return SocketAnswers(socket) ? "" : "no Wayland compositor answers at '" + socket + "'";
}

} // namespace

std::string DisplayProblem(const std::vector<std::string>& qtArgs, const DisplayEnvironment& env) {
    std::string platforms = env.platform, display = env.display;
    for (size_t i = 1; i + 1 < qtArgs.size(); ++i) {
        if (qtArgs[i] == "-platform" || qtArgs[i] == "--platform") platforms = qtArgs[i + 1];
        if (qtArgs[i] == "-display" || qtArgs[i] == "--display") display = qtArgs[i + 1];
    }
    if (platforms.empty()) { // what Qt picks by itself
        if (WaylandProblem(env).empty()) return "";
        return XProblem(display);
    }
    // A list such as "wayland;xcb": the first that works is taken.
    std::string problem;
    size_t start = 0;
    while (start <= platforms.size()) {
        const size_t end = std::min(platforms.find(';', start), platforms.size());
        const std::string platform = platforms.substr(
            start,
            platforms.find(':', start) < end ? platforms.find(':', start) - start : end - start);
        start = end + 1;
        if (platform == "xcb")
            problem = XProblem(display);
        else if (platform.starts_with("wayland"))
            problem = WaylandProblem(env);
        else
            return ""; // offscreen, vnc, eglfs, ...: Qt reports its own troubles
        if (problem.empty()) return "";
    }
    return problem;
}

DisplayEnvironment ReadDisplayEnvironment() {
    const auto get = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    return {get("QT_QPA_PLATFORM"), get("DISPLAY"), get("WAYLAND_DISPLAY"), get("XDG_RUNTIME_DIR")};
}
