// The baseline for start-up: the smallest Qt Widgets program with one empty window,
// ending as soon as the loop has shown it.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QWidget window;
    window.resize(348, 302);
    window.show();
    QTimer::singleShot(0, &qt, &QCoreApplication::quit);
    QApplication::exec();
    return 0;
}
