// The baseline for start-up: the smallest Qt Widgets program with one empty window,
// ending as soon as the loop has shown it. With "--label" the window shows one line of
// text, which is what loads Qt's font and text-layout machinery.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QWidget window;
    window.resize(348, 302);
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0) (new QLabel("RPM", &window))->move(8, 16);
    window.show();
    QTimer::singleShot(0, &qt, &QCoreApplication::quit);
    QApplication::exec();
    return 0;
}
