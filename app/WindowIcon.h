// The window's icon, given once the window is on screen: loading an icon makes Qt open
// its image plugins (GIF, ICO, JPEG) and look through the icon theme, which would
// otherwise hold up every start before the window appears.
#pragma once

// Sets the application's window icon, from the icon theme by `themeName` or else the
// embedded PNG, as soon as the event loop finds the main window shown.
void GiveWindowIconOnceShown(const char* themeName);
