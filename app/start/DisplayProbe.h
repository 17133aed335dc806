// Probing the display before Qt starts: the window program says why no window can be
// shown rather than let Qt abort the process.
#pragma once

#include <string>
#include <vector>

// Why no window can be shown, or "" when a display answers (or the platform needs
// none, as "offscreen" does). The platform is "-platform" among `qtArgs`, else
// QT_QPA_PLATFORM, else what Qt picks: Wayland when WAYLAND_DISPLAY answers, else X11
// at DISPLAY. Qt itself would abort the process when its display cannot be opened.
//   DisplayProblem({"feedwright"}, {}) == "DISPLAY is not set"
struct DisplayEnvironment {
    std::string platform, display, waylandDisplay, runtimeDir; // the variables' values
};
std::string DisplayProblem(const std::vector<std::string>& qtArgs, const DisplayEnvironment& env);
DisplayEnvironment ReadDisplayEnvironment();
