#include "platform/TEdit.h"

#include <QKeyEvent>
#include <limits>

namespace {

// The character that the key forms, as the filters see it, or -1 for a key that
// forms none (Delete, arrows, Home, End, function keys, Ctrl+digit). Characters
// beyond ASCII are passed as 0x80: no filter lets them through by value.
int CharacterOf(const QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return ctrl ? 10 : 13; // Ctrl+Enter: LF
    if (key == Qt::Key_Backspace) return ctrl ? 127 : 8;                      // Ctrl+Backspace: DEL
    if (key == Qt::Key_Escape) return 27;
    if (ctrl) {
        if (!(mods & Qt::AltModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
            return key - Qt::Key_A + 1;
        return -1;
    }
    const QString text = event->text();
    if (text.isEmpty()) return -1;
    const char16_t c = text.at(0).unicode();
    if (c < 32 || c == 127) return -1;
    return c < 128 ? c : 0x80;
}

uint16_t VirtualKeyOf(const QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return VK_RETURN;
    if (key >= 0x20 && key <= 0x7E) return static_cast<uint16_t>(key);
    return 0;
}

TShiftState ShiftOf(const QKeyEvent* event) {
    TShiftState shift = 0;
    if (event->modifiers() & Qt::ShiftModifier) shift |= ssShift;
    if (event->modifiers() & Qt::AltModifier) shift |= ssAlt;
    if (event->modifiers() & Qt::ControlModifier) shift |= ssCtrl;
    return shift;
}

// The property that tells a field's widget from other line edits.
constexpr const char* kMark = "feedwrightNumberField";

} // namespace

TEdit::TEdit(QWidget* parent, std::string name, EventDispatcher& events)
    : QLineEdit(parent), TControl(*this, std::move(name), events) {
    setMaxLength(std::numeric_limits<int>::max()); // no length limit
    // Every character arrives as a key press, so the filter sees it; an input method
    // would commit text around it.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setProperty(kMark, true);
    connect(this, &QLineEdit::textChanged, this, [this] { TextChanged(); });
}

void TEdit::SetText(const std::string& value) {
    const QString text = QString::fromStdString(value);
    if (text == this->text()) return;
    writingFromCode_ = true;
    setText(text);
    // A text written by a handler shows from its first character: a long number must
    // never show with its leading digits scrolled out of the narrow field.
    setCursorPosition(0);
    writingFromCode_ = false;
    if (!OnChange) return;
    if (handle_)
        RunOnChange();
    else
        OnChange(this);
}

void TEdit::TextChanged() {
    if (writingFromCode_) return;
    if (inKeyPress_) {
        changedInKeyPress_ = true; // reported once the field has taken the key
        return;
    }
    RunOnChange(); // pasted or undone through the context menu
}

void TEdit::RunOnChange() {
    Raise(OnChange, this);
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    const int character = CharacterOf(event);
    bool letFieldAct = true;
    char key = static_cast<char>(character);
    if (character >= 0 && OnKeyPress) {
        bool failed = true;
        Dispatch([&] {
            OnKeyPress(this, key);
            failed = false;
        });
        letFieldAct = !failed && key != '\0';
    }
    inKeyPress_ = true;
    changedInKeyPress_ = false;
    if (!letFieldAct) {
        event->accept();
    } else if (key == static_cast<char>(character) || character < 0) {
        QLineEdit::keyPressEvent(event);
    } else if (key == 8) {
        backspace();
    } else if (static_cast<unsigned char>(key) >= 32 && key != 127) {
        insert(QString(QChar(static_cast<unsigned char>(key)))); // the handler's replacement
    }
    inKeyPress_ = false;
    if (changedInKeyPress_) RunOnChange();
}

void TEdit::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    if (event->isAutoRepeat() || !OnKeyUp) return; // one release per key, as it is let go
    uint16_t key = VirtualKeyOf(event);
    const TShiftState shift = ShiftOf(event);
    Dispatch([&] { OnKeyUp(this, key, shift); });
}

TEdit* TEdit::Of(QLineEdit* line) {
    // The widget is a private base: marked at construction, then cast back.
    return line && line->property(kMark).toBool() ? static_cast<TEdit*>(line) : nullptr;
}

void SendKeyUp(TEdit* target, uint16_t key) {
    target->HandleNeeded();
    if (target->OnKeyUp) target->OnKeyUp(target, key, 0);
}
