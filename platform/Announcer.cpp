#include "platform/Announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>

namespace {

constexpr const char* kObjectName = "Announcement";

// The announcement object as screen readers see it: a notification whose name is the
// text being said.
class NotificationInterface : public QAccessibleWidget {
  public:
    explicit NotificationInterface(QWidget* label) : QAccessibleWidget(label, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name || t == QAccessible::Description)
            return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* NotificationFactory(const QString&, QObject* object) {
    auto* label = qobject_cast<QLabel*>(object);
    if (label && label->objectName() == QLatin1String(kObjectName)) return new NotificationInterface(label);
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget& window) : QObject(&window), object_(new QLabel(&window)) {
    // Installed after the application object, so it is asked before Qt's own factory.
    static const bool installed = [] {
        QAccessible::installFactory(NotificationFactory);
        return true;
    }();
    (void)installed;
    object_->setObjectName(kObjectName);
    object_->setTextFormat(Qt::PlainText);
    object_->hide(); // nothing a sighted user sees changes
    timer_.setSingleShot(true);
    timer_.setInterval(kQuiet);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Say(); });
}

void Announcer::Announce(const std::string& text) {
    pending_ = QString::fromStdString(text);
    timer_.start();
}

void Announcer::Flush() {
    if (!timer_.isActive()) return;
    timer_.stop();
    Say();
}

void Announcer::Say() {
    if (pending_ == said_) return; // nothing new to hear
    said_ = pending_;
    object_->setText(said_);
    QAccessibleEvent shown(object_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    if (OnSaid) OnSaid(said_);
}
