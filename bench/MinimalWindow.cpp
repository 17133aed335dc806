// The baseline for start-up: the smallest Qt Widgets program with one empty window,
// ending at its first frame on screen. With "--label" the window shows one line of text,
// which is what loads Qt's font and text-layout machinery.
#include "bench/FirstFrame.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QuitAfterFirstFrame firstFrame(qt);
    QWidget window;
    window.resize(348, 302);
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0) (new QLabel("RPM", &window))->move(8, 16);
    window.show();
    QApplication::exec();
    return 0;
}
