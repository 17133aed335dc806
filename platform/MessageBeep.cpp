/*
 * Sounds the same default beep for every type, counting each call.
 */
#include "platform/MessageBeep.h"

#include <QApplication>

namespace {
unsigned long beeps = 0;
}

void MessageBeep(unsigned) {
    ++beeps;
    QApplication::beep();
}

unsigned long BeepCount() {
    return beeps;
}
