// The system's default beep. Tests observe it through BeepCount().
#pragma once

void MessageBeep(unsigned type);
// How many beeps this process has sounded.
unsigned long BeepCount();
