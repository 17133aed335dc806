// The window's icon, from pixels compiled into the program: loading an icon file would
// make Qt open its image plugins (GIF, ICO, JPEG) and reading the icon theme would parse
// its index files, which together cost more than building the whole window.
#pragma once

// Sets the application's window icon (16 to 64 pixels, the installed icon's pixels).
// Needs the QApplication; costs some 50,000 instructions, where the theme cost 29 million.
void GiveWindowIcon();
