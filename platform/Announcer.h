// Speaking to screen readers without moving the focus: results that change while the
// user types elsewhere, and why a recalculation could not be done.
//
// A screen reader speaks an object with the accessible role Notification when it is
// shown; it does not speak a changed description or name of the focused field, nor
// tooltips, status bars or value changes (measured with Qt 6.4 and Orca 43). So the
// announcer is a hidden label of the window whose accessible interface says
// Notification, and each announcement sets its text and sends the object-shown event.
// Typing fast gives many results in a row: only the last one within kQuiet is spoken,
// and only when it differs from what was said last, so a key that changed nothing (an
// arrow, Shift) is never heard as a repeat. Each text is said once, as the notification:
// no field's description carries it too.
//
//   Announcer announcer(window);
//   announcer.Announce("spindle speed 994.72 per minute");   // spoken after kQuiet
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <string>

class QLabel;
class QWidget;

// The accessibility events of a window held back while a batch of changes runs, then
// sent as few. A pick refills lists and rewrites fields: 75 events for one key, and a
// screen reader that finds its queue flooded drops events, the announcement among them.
// While a batch runs, text, caret, selection, name and description events of the
// window's widgets are held back; when the outermost batch ends, one text change goes
// out for each field whose text changed and one name or description change for each
// widget whose name or description changed, so no screen reader keeps a stale copy.
// Everything else (the announcement's own event, focus, states) goes through at once.
//
//   { const AccessibilityBatch batch(window); RefillLists(); }   // a few events, not 75
class AccessibilityBatch {
  public:
    explicit AccessibilityBatch(QWidget& window);
    ~AccessibilityBatch();
    AccessibilityBatch(const AccessibilityBatch&) = delete;
    AccessibilityBatch& operator=(const AccessibilityBatch&) = delete;
};

class Announcer : public QObject {
  public:
    static constexpr std::chrono::milliseconds kQuiet{300};

    // Makes the announcement object, a hidden child of `window` named "Announcement".
    explicit Announcer(QWidget& window);

    // Says `text` once the user has paused for kQuiet, unless it is what was said last;
    // a newer text replaces one not yet said.
    void Announce(const std::string& text);
    // Says what is waiting now (tests, and before the window closes).
    void Flush();

    // What waits to be said; empty when nothing does.
    QString Pending() const { return timer_.isActive() ? pending_ : QString(); }
    // What was said last; empty before the first announcement.
    const QString& LastSaid() const { return said_; }
    // Called with each text as it is said (tests listen here).
    std::function<void(const QString&)> OnSaid;

  private:
    void Say();

    QLabel* object_;
    QTimer timer_;
    QString pending_, said_;
};
