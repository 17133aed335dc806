#include "platform/Announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <QWidget>
#include <map>

namespace {

constexpr const char* kObjectName = "Announcement";

// The announcement object as screen readers see it: a notification whose name is the
// text being said.
class NotificationInterface : public QAccessibleWidget {
  public:
    explicit NotificationInterface(QWidget* label)
        : QAccessibleWidget(label, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name || t == QAccessible::Description)
            return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* NotificationFactory(const QString&, QObject* object) {
    auto* label = qobject_cast<QLabel*>(object);
    if (label && label->objectName() == QLatin1String(kObjectName))
        return new NotificationInterface(label);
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

namespace {

// What a batch compares at its end: each widget's accessible name and description, and
// each field's text, as they were when it began.
struct Before {
    QString name, description, text;
    bool field = false;
};

struct Batching {
    int depth = 0;
    QPointer<QWidget> window;
    std::map<QPointer<QWidget>, Before> before;
    QAccessible::UpdateHandler next = nullptr; // the handler before ours (none: the platform's)
};

Batching& Batch() {
    static Batching batch;
    return batch;
}

QString NameOf(QAccessibleInterface* interface, QAccessible::Text which) {
    return interface ? interface->text(which) : QString();
}

void Forward(QAccessibleEvent* event);

bool HeldBack(QAccessibleEvent* event) {
    switch (event->type()) {
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
    case QAccessible::NameChanged:
    case QAccessible::DescriptionChanged:
    case QAccessible::Selection:
    case QAccessible::SelectionAdd:
    case QAccessible::SelectionRemove:
    case QAccessible::SelectionWithin:
    case QAccessible::ValueChanged:
        break;
    default:
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(event->object());
    const Batching& batch = Batch();
    return widget && batch.window && (widget == batch.window || batch.window->isAncestorOf(widget));
}

void Filter(QAccessibleEvent* event) {
    if (Batch().depth > 0 && HeldBack(event)) return;
    Forward(event);
}

void Forward(QAccessibleEvent* event) {
    Batching& batch = Batch();
    if (batch.next) {
        batch.next(event);
        return;
    }
    // No handler before ours: the platform's own path, which Qt takes without one.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(Filter);
}

} // namespace

AccessibilityBatch::AccessibilityBatch(QWidget& window) {
    Batching& batch = Batch();
    // Without a screen reader there are no events to hold: nothing is looked at.
    if (batch.depth++ > 0 || !QAccessible::isActive()) return;
    batch.window = &window;
    batch.before.clear();
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(widget);
        Before& was = batch.before[widget];
        was.name = NameOf(interface, QAccessible::Name);
        was.description = NameOf(interface, QAccessible::Description);
        if (auto* field = qobject_cast<QLineEdit*>(widget)) {
            was.field = true;
            was.text = field->text();
        }
    }
    batch.next = QAccessible::installUpdateHandler(Filter);
}

AccessibilityBatch::~AccessibilityBatch() {
    Batching& batch = Batch();
    if (--batch.depth > 0 || !batch.window) return;
    batch.window = nullptr;
    QAccessible::installUpdateHandler(batch.next);
    batch.next = nullptr;
    // One event for each thing that changed, sent the platform's way.
    for (const auto& [widget, was] : batch.before) {
        if (!widget) continue;
        if (was.field) {
            const QString now = static_cast<QLineEdit*>(widget.data())->text();
            if (now != was.text) {
                QAccessibleTextUpdateEvent changed(widget, 0, was.text, now);
                QAccessible::updateAccessibility(&changed);
            }
        }
        QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(widget);
        if (NameOf(interface, QAccessible::Name) != was.name) {
            QAccessibleEvent changed(widget, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&changed);
        }
        if (NameOf(interface, QAccessible::Description) != was.description) {
            QAccessibleEvent changed(widget, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&changed);
        }
    }
    batch.before.clear();
}
