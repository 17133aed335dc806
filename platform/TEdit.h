// A single-line edit field with the events the calculator relies on:
//   - Text()/SetText(): a write runs OnChange before it returns, and only when the
//     text differs; the field then shows the text from its first character (caret at
//     the start), so no leading digit is ever scrolled out of sight;
//   - typing: OnKeyPress sees the character first and may replace or discard it, then
//     the field acts on it, then OnChange runs if the text changed; OnKeyUp runs when
//     the key is released, also for keys that make no character (arrows, Delete);
//   - SendKeyUp(): the synthetic key release other handlers use to recalculate.
// Only keys that make a character are filtered: printable characters, Enter (13),
// Backspace (8), Escape (27) and the Ctrl+letter controls (1 to 26; Ctrl+V is 22), with
// Ctrl+Enter as 10 and Ctrl+Backspace as 127. Input methods are off in these fields.
#pragma once

#include "platform/Events.h"
#include "platform/TObject.h"

#include <QLineEdit>

class TEdit : private QLineEdit, public TControl {
  public:
    // The Qt widget, for layout, tests and accessibility; the control's own
    // vocabulary is what follows.
    QLineEdit& Widget() { return *this; }
    const QLineEdit& Widget() const { return *this; }

    TEdit(QWidget* parent, std::string name, EventDispatcher& events);

    std::string Text() const { return text().toStdString(); }
    void SetText(const std::string& text);

    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    // Draws the field now, not when the event loop next gets to it.
    void Repaint() { repaint(); }

    TNotifyEvent OnChange;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;

    // Gives the field its window. Until then, an error of OnChange in a write from code
    // passes on to the writer; afterwards it is reported where the change is dispatched
    // and the writer goes on.
    void HandleNeeded() { handle_ = true; }

    // The field whose widget `line` is, or null for any other line edit (one inside a
    // combo box, say).
    static TEdit* Of(QLineEdit* line);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    void TextChanged();
    void RunOnChange();

    bool handle_ = false;
    bool writingFromCode_ = false;
    bool inKeyPress_ = false;
    bool changedInKeyPress_ = false;
};

// Sends `target` a key release of `key` and returns after its OnKeyUp has run to the
// end, with `target` as sender, even when the field is disabled. Creates the field's
// window first if it has none yet. Exceptions of OnKeyUp pass on to the caller.
void SendKeyUp(TEdit* target, uint16_t key);
