#include "platform/TForm.h"

#include "platform/TEdit.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
// Frame of a classic sizeable window: border on each side, and title bar plus border
// on top. The layout gives the outer size; Qt sizes the client area.
constexpr int kBorder = 4;
constexpr int kTitle = 30;
} // namespace

TForm::TForm(EventDispatcher& events, std::string name)
    : QWidget(nullptr, Qt::Window), TControl(*this, std::move(name), events) {}

void TForm::AfterConstruction() {
    Raise(OnCreate, this);
}

void TForm::SetBounds(int left, int top, int width, int height) {
    resize(width - 2 * kBorder, height - kTitle - kBorder);
    // Where the layout's position lies off the screen (a small monitor), keep the whole
    // window on it rather than opening out of reach.
    QPoint at(left, top);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        at.setX(std::max(room.left(), std::min(left, room.right() - width + 1)));
        at.setY(std::max(room.top(), std::min(top, room.bottom() - height + 1)));
    }
    move(at);
}

void TForm::SetFormStyle(TFormStyle style) {
    if (style == style_) return;
    style_ = style;
    const QRect frame = geometry();
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, style == fsStayOnTop); // hides the window
    setGeometry(frame);
    if (visible) show();
}

void TForm::Show() {
    // The fields among the line edits (combo boxes hold line edits too).
    for (QLineEdit* line : findChildren<QLineEdit*>())
        if (TEdit* edit = TEdit::Of(line)) edit->HandleNeeded();
    show();
}
