// Ends a start-up measurement at the first frame on screen: once a top-level window has
// been painted, the event loop quits as soon as it is idle again. On a display server
// that is after the window was mapped and exposed; an offscreen window paints on show.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

class QuitAfterFirstFrame : public QObject {
  public:
    explicit QuitAfterFirstFrame(QCoreApplication& app) { app.installEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow() && !quitting_) {
            quitting_ = true;
            QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        }
        return false;
    }

  private:
    bool quitting_ = false;
};
