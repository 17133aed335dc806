#include "app/WindowIcon.h"

#include "app/Unit1.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

void GiveWindowIconOnceShown(const char* themeName) {
    auto* waiting = new QTimer(qApp);
    const QString name = QString::fromLatin1(themeName);
    QObject::connect(waiting, &QTimer::timeout, waiting, [waiting, name] {
        const QWidget* window = QApplication::activeWindow() ? QApplication::activeWindow()
                                : Form1                       ? &Form1->Widget()
                                                              : nullptr;
        if (!window || !window->isVisible()) return; // start-up is not done yet
        QApplication::setWindowIcon(QIcon::fromTheme(name, QIcon(":/icons/feedwright.png")));
        waiting->deleteLater();
    });
    waiting->start(0);
}
